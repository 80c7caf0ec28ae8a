/*
 * Steps a wandering character over a small generated board and checks how it picks a tile, travels
 * and turns. Each test calls Build first, which loads the scene and leaves the brain, root and
 * model pointers in the fixture. One step chooses a target without moving, later ones move the
 * root and turn the model, and the step that gets close enough ends the trip so that the next can
 * choose again.
 */
#include "game/opponents/basic_ai.h"

#include <gtest/gtest.h>

#include "game/opponents/opponent_test_scene.h"

namespace game::testing {
namespace {

using platform::Vec3;
namespace math = platform::math;

// A board and one wandering character: a root with the brain and, below it, its record (the
// model). No level manager: the wanderer works in every phase and ignores the match.
class BasicAITest : public testing_support::SceneFixture {
 protected:
  static constexpr float kStep = 0.02f;

  void SetUp() override {
    SceneFixture::SetUp();
    SetSteps(kStep, kStep);
  }

  void Build(int boardSize, const Vec3& at, float speed, const Vec3& modelOffset = Vec3(0.0f)) {
    LoadScene([=, this](platform::Scene& scene) {
      auto& board = scene.CreateObject("board").AddComponent<GridGenerator>();
      board.gridElement = platform::TemplateRef(std::make_shared<BareTileTemplate>());
      board.width = boardSize;
      board.height = boardSize;
      platform::SceneObject& root = scene.CreateObject("wanderer");
      root.GetTransform().SetPosition(at);
      platform::SceneObject& model = scene.CreateObject("model", &root.GetTransform());
      model.GetTransform().SetLocalPosition(modelOffset);
      auto& record = model.AddComponent<CharacterActions>();
      // Disabled, so the record only serves the brain as its link to the model and does no work of
      // its own.
      record.SetEnabled(false);
      ai = &root.AddComponent<BasicAI>();
      ai->character = &record;
      ai->speed = speed;
      // `this->` is needed because the local references have the same names as the fields.
      this->root = &root.GetTransform();
      this->model = &model.GetTransform();
    });
  }

  BasicAI* ai = nullptr;
  platform::Transform* root = nullptr;
  platform::Transform* model = nullptr;
};

TEST_F(BasicAITest, TheFirstStepChoosesATileAtFlyingHeightWithoutMoving) {
  Build(3, {1.0f, 2.0f, 1.0f}, 3.0f);
  EXPECT_FALSE(ai->GoingToPosition());
  StepFrames(1);
  ASSERT_TRUE(ai->GoingToPosition());
  ASSERT_TRUE(ai->Target());
  const Vec3 tile = ai->Target()->Position();
  EXPECT_EQ(ai->TargetPos(), Vec3(tile.x, 2.0f, tile.z));
  EXPECT_EQ(root->Position(), Vec3(1.0f, 2.0f, 1.0f));
}

TEST_F(BasicAITest, TravelsAtItsSpeedArrivesWithinOneUnitAndRestsOneStepToChooseAgain) {
  Build(3, {20.0f, 2.0f, 0.0f}, 5.0f);  // every tile is far away
  StepFrames(1);
  const Vec3 target = ai->TargetPos();
  int steps = 0;
  // At 5 * 0.02 = 0.1 units a step, 200 steps cover 20 units; the cap ends the loop if the
  // wanderer never arrives.
  while (ai->GoingToPosition() && steps < 200) {
    const Vec3 expected = math::MoveTowards(root->Position(), target, 5.0f * kStep);
    StepFrames(1);
    ++steps;
    ASSERT_EQ(root->Position(), expected) << "step " << steps;
  }
  ASSERT_FALSE(ai->GoingToPosition());
  EXPECT_LT(glm::distance(root->Position(), target), BasicAI::kArrivalDistance);
  // Arrival is noticed on the first step inside the limit, so the root can be at most one step,
  // 0.1 units, past it.
  EXPECT_GE(glm::distance(root->Position(), target), BasicAI::kArrivalDistance - 5.0f * kStep);

  const Vec3 arrived = root->Position();
  StepFrames(1);
  EXPECT_TRUE(ai->GoingToPosition());
  EXPECT_EQ(root->Position(), arrived);
}

TEST_F(BasicAITest, WithSpeedZeroItNeverMovesAndKeepsAFarTargetForEver) {
  Build(3, {20.0f, 2.0f, 20.0f}, 0.0f);
  StepFrames(1);
  const Vec3 target = ai->TargetPos();
  StepFrames(100);
  EXPECT_TRUE(ai->GoingToPosition());
  EXPECT_EQ(ai->TargetPos(), target);
  EXPECT_EQ(root->Position(), Vec3(20.0f, 2.0f, 20.0f));
}

TEST_F(BasicAITest, ATargetWithinOneUnitIsReachedAfterASingleTravellingStep) {
  // The target is (0, 2, 0), half a unit away. With speed 0 only the distance check can end the
  // trip.
  Build(1, {0.5f, 2.0f, 0.0f}, 0.0f);  // the only tile sits at the origin
  StepFrames(1);
  EXPECT_TRUE(ai->GoingToPosition());
  StepFrames(1);
  EXPECT_FALSE(ai->GoingToPosition());
}

TEST_F(BasicAITest, TheModelTurnsTowardTheTargetAsSeenFromTheRootKeepingThePitch) {
  // The model stands 3 units to the side of the root, so a direction measured from the model would
  // give a different rotation.
  Build(1, {0.0f, 0.0f, -4.0f}, 1.0f, Vec3(3.0f, 0.0f, 0.0f));
  StepFrames(1);  // chooses (0, 2, 0)
  StepFrames(1);
  const Vec3 fromRoot = Vec3(0.0f, 2.0f, 0.0f) - root->Position();
  const platform::Quat expected =
      math::Nlerp(math::Identity(), math::LookRotation(fromRoot, math::kUp), 0.3f);
  EXPECT_LT(math::AngleBetween(model->LocalRotation(), expected), 1e-2f);
  // The target is 2 up and 4 ahead, about 27 degrees of pitch; 0.3 of the turn leaves roughly 8.
  EXPECT_GT(std::abs(math::ToEulerDegrees(model->LocalRotation()).x - 0.0f), 1.0f);  // pitched up
}

TEST_F(BasicAITest, ReachingThePointExactlyKeepsTheModelsRotation) {
  // A step of 100 * 0.02 = 2 units exceeds the 0.5 to the target, so the root lands exactly on it
  // and no direction is left to turn to.
  Build(1, {0.0f, 2.5f, 0.0f}, 100.0f);
  model->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
  const platform::Quat before = model->LocalRotation();
  StepFrames(2);  // choose (0, 2, 0), then reach it in one step
  EXPECT_EQ(root->Position(), Vec3(0.0f, 2.0f, 0.0f));
  EXPECT_EQ(model->LocalRotation(), before);
}

}  // namespace
}  // namespace game::testing
