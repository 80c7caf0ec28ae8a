/*
 * Checks how an opponent with an empty tank goes after the gallons that appear for it. Every test
 * starts with RunDry, which leaves the opponent grounded with three gallons listed, and then steps
 * frames or takes gallons away. A destroyed gallon keeps its entry in the list but its reference
 * turns empty, so a later draw can still come up with one that is gone.
 */
#include "game/opponents/ground_opponent_state.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/opponents/opponent_test_scene.h"

namespace game::testing {
namespace {

using platform::Vec3;

// The opponent's tank runs dry over the board: three gallons appear and it goes on foot.
class GroundOpponentStateTest : public OpponentTestScene {
 protected:
  void RunDry() {
    BuildScene();
    DrainJetInNextFrame(*opponent.jet);
    ASSERT_EQ(brain->CurrentState(), brain->Grounded);
    ASSERT_EQ(opponent.record->waterGallons.size(), 3u);
  }
  GroundOpponentState& Ground() { return static_cast<GroundOpponentState&>(*brain->Grounded); }
  bool IsOwnGallon(const platform::Ref<platform::Transform>& gallon) {
    const auto& gallons = opponent.record->waterGallons;
    return std::find(gallons.begin(), gallons.end(), gallon) != gallons.end();
  }
  void DestroyGallon(const platform::Ref<platform::Transform>& gallon) {
    ActiveScene().Destroy(gallon->GetSceneObject());
  }
};

TEST_F(GroundOpponentStateTest, WalksAtTwoThirdsOfTheFlyingSpeedStraightToTheGallonsRealPosition) {
  RunDry();
  // Twice the flying speed over three: a speed of 3 would give 2.
  EXPECT_FLOAT_EQ(Ground().WalkSpeed(), (kOpponentSpeed + kOpponentSpeed) / 3.0f);
  ASSERT_TRUE(Ground().Target());
  EXPECT_TRUE(IsOwnGallon(Ground().Target()));
  const Vec3 gallon = Ground().Target()->Position();
  EXPECT_EQ(Ground().TargetPos(), gallon);
  EXPECT_FLOAT_EQ(gallon.y, WaterJet::kGallonHeight);

  const float walkStep = Ground().WalkSpeed() * kStep;
  for (int frame = 0; frame < 5; ++frame) {
    const Vec3 expected = platform::math::MoveTowards(OpponentPosition(), gallon, walkStep);
    StepFrames(1);
    EXPECT_EQ(OpponentPosition(), expected) << "frame " << frame;
  }
}

TEST_F(GroundOpponentStateTest, AfterItsGallonIsDestroyedItDrawsAgainUntilALiveOneComesUp) {
  RunDry();
  // The chosen gallon and one other are taken; the third survives.
  const platform::Ref<platform::Transform> chosen = Ground().Target();
  platform::Ref<platform::Transform> survivor;
  bool otherTaken = false;
  for (const auto& gallon : opponent.record->waterGallons) {
    // The target is skipped here and destroyed after the loop, so exactly one of the three gallons
    // is left.
    if (gallon == chosen) continue;
    if (!otherTaken) {
      DestroyGallon(gallon);
      otherTaken = true;
    } else {
      survivor = gallon;
    }
  }
  DestroyGallon(chosen);
  StepFrames(1);  // the two go at the end of this frame
  ASSERT_FALSE(Ground().Target());

  int frames = 0;
  // With an even draw among three entries, missing the single live one 100 times in a row is
  // practically impossible; the cap only keeps a failure from looping for ever.
  while (Ground().Target() != survivor && frames < 100) {
    const Vec3 before = OpponentPosition();
    StepFrames(1);
    ++frames;
    // A frame that drew a destroyed gallon leaves the opponent where it is.
    if (!Ground().Target()) {
      EXPECT_EQ(OpponentPosition(), before);
    }
  }
  ASSERT_TRUE(Ground().Target() == survivor);
  EXPECT_EQ(Ground().TargetPos(), survivor->Position());
  // The frame that draws the survivor needn't move the opponent, so movement is checked over the
  // next one.
  const Vec3 before = OpponentPosition();
  StepFrames(1);
  EXPECT_NE(OpponentPosition(), before);
}

TEST_F(GroundOpponentStateTest, WithEveryGallonTakenItStaysOnTheGround) {
  RunDry();
  // The three entries stay listed, so the following frames have something to draw but no live
  // gallon to find.
  for (const auto& gallon : opponent.record->waterGallons) DestroyGallon(gallon);
  StepFrames(1);
  const Vec3 before = OpponentPosition();
  StepFrames(20);
  EXPECT_EQ(OpponentPosition(), before);
  EXPECT_FALSE(Ground().Target());
  EXPECT_EQ(brain->CurrentState(), brain->Grounded);
}

TEST_F(GroundOpponentStateTest, AnEmptyGallonListLeavesItWhereItIs) {
  RunDry();
  opponent.record->waterGallons.clear();
  // Entering the state again makes it choose from the emptied list; otherwise it would still hold
  // the gallon picked in RunDry.
  brain->SwitchState(brain->Grounded);
  const Vec3 before = OpponentPosition();
  StepFrames(5);
  EXPECT_EQ(OpponentPosition(), before);
}

TEST_F(GroundOpponentStateTest, TheModelTurnsToItsGallonKeepingOnlyItsHeading) {
  RunDry();
  platform::Transform& model = opponent.record->GetTransform();
  StepFrames(3);
  const Vec3 euler = model.EulerAngles();
  EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
  // A tiny negative roll may be reported just below 360, so 359.9995 is folded to 0.0005 before
  // the comparison.
  EXPECT_NEAR(std::min(euler.z, 360.0f - euler.z), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace game::testing
