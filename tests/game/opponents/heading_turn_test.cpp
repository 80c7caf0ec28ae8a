#include "game/opponents/heading_turn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "support/scene_fixture.h"

namespace game::testing {
namespace {

using platform::Quat;
using platform::Transform;
using platform::Vec3;
namespace math = platform::math;

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// One pose of a model under its root (or of a model alone).
struct Pose {
  const char* name;
  Vec3 rootPosition;
  Vec3 rootDegrees;
  Vec3 rootScale;
  Vec3 modelPosition;
  Vec3 modelDegrees;
  bool rootHasParent = false;
  bool modelHasParent = true;
};

// The turn's shortcuts must give the very bits of the full composition with the parent, both for
// an opponent's own pose and for the poses where a shortcut would give other bits.
class HeadingTurnTest : public testing_support::SceneFixture {
 protected:
  // Builds the pose twice: `model` for the turn, `twin` for the reference.
  void Build(const Pose& pose) {
    LoadScene([&, this](platform::Scene& scene) {
      model = Place(scene, pose);
      twin = Place(scene, pose);
    });
  }

  Transform* model = nullptr;
  Transform* twin = nullptr;

 private:
  static Transform* Place(platform::Scene& scene, const Pose& pose) {
    Transform* above = nullptr;
    if (pose.rootHasParent) {
      above = &scene.CreateObject("above").GetTransform();
      above->SetLocalPosition({1.0f, -0.5f, 3.0f});
    }
    Transform* root = nullptr;
    if (pose.modelHasParent) {
      root = &scene.CreateObject("root", above).GetTransform();
      root->SetLocalPosition(pose.rootPosition);
      root->SetLocalEulerAngles(pose.rootDegrees);
      root->SetLocalScale(pose.rootScale);
    }
    Transform& placed = scene.CreateObject("model", root).GetTransform();
    placed.SetLocalPosition(pose.modelPosition);
    placed.SetLocalEulerAngles(pose.modelDegrees);
    return &placed;
  }
};

const Vec3 kOne(1.0f);
const float kInfinity = std::numeric_limits<float>::infinity();

const Pose kPoses[] = {
    {"an opponent's pose", {0.5f, 2.0f, 0.866f}, Vec3(0.0f), kOne, Vec3(0.0f), {0, 140, 0}},
    {"root turned, tilted and scaled", {3.0f, 2.0f, -1.5f}, {10, -50, 5}, Vec3(2.0f), Vec3(0.0f),
     {25, 10, 15}},
    {"root on an axis", {0.0f, 2.0f, 1.5f}, Vec3(0.0f), kOne, Vec3(-0.0f), {0, 30, 0}},
    {"root at a negative zero", {1.5f, -0.0f, 1.5f}, {0, 90, 0}, kOne, Vec3(0.0f), {0, 30, 0}},
    {"model off the root's origin", {0.5f, 2.0f, 0.866f}, Vec3(0.0f), kOne, {0.0f, 0.5f, 0.2f},
     {0, 30, 0}},
    {"root under a parent", {0.5f, 2.0f, 0.866f}, Vec3(0.0f), kOne, Vec3(0.0f), {0, 30, 0}, true},
    {"infinite root scale", {0.5f, 2.0f, 0.866f}, Vec3(0.0f), Vec3(kInfinity), Vec3(0.0f),
     {0, 30, 0}},
    {"no root", Vec3(0.0f), Vec3(0.0f), kOne, {0.5f, 2.0f, 0.866f}, {0, 30, 0}, false, false},
};

TEST_F(HeadingTurnTest, TheModelsWorldPositionHasTheBitsOfTheComposedPose) {
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    Build(pose);
    const Vec3 read = HeadingTurn::WorldPosition(*model);
    EXPECT_TRUE(SameBits(read, model->Position()))
        << read.x << " " << read.y << " " << read.z;
  }
}

TEST_F(HeadingTurnTest, TheTurnHasTheBitsOfTheHeadingOfTheComposedWorldRotation) {
  // Ahead and above, level with the model, and straight below (no heading to turn to).
  const Vec3 offsets[] = {{2.0f, 1.0f, -3.0f}, {-1.0f, 0.0f, 0.5f}, {0.0f, -4.0f, 0.0f}};
  for (const Pose& pose : kPoses) {
    for (const Vec3& offset : offsets) {
      SCOPED_TRACE(::testing::Message() << pose.name << ", toward " << offset.x << " " << offset.y
                                        << " " << offset.z);
      Build(pose);
      const Vec3 point = twin->Position() + offset;
      const Quat eased = math::Nlerp(twin->LocalRotation(),
                                     math::LookRotation(point - twin->Position()),
                                     HeadingTurn::kTurnFraction);
      const Transform* root = twin->Parent();
      const Quat world = root ? glm::normalize(root->Rotation() * eased) : eased;
      twin->SetRotation(math::FromHeadingDegrees(math::HeadingDegrees(world)));

      HeadingTurn().Toward(*model, point);
      const Quat turned = model->LocalRotation();
      const Quat expected = twin->LocalRotation();
      EXPECT_TRUE(SameBits(turned, expected))
          << turned.w << " " << turned.x << " " << turned.y << " " << turned.z << " instead of "
          << expected.w << " " << expected.x << " " << expected.y << " " << expected.z;
    }
  }
}

// A turn tells the way it measured only for the very start and point it turned from and to, and
// not after a turn with nowhere to go.
TEST_F(HeadingTurnTest, TheMeasuredWayIsTheOneTheTurnStartedFrom) {
  Build(kPoses[0]);
  HeadingTurn turn;
  const Vec3 from = model->Position();
  const Vec3 point(3.0f, 2.0f, -1.0f);
  EXPECT_FALSE(turn.Measured(from, point));
  turn.Toward(*model, point);
  ASSERT_TRUE(turn.Measured(from, point));
  EXPECT_TRUE(SameBits(turn.MeasuredLength(), glm::length(point - from)));
  EXPECT_TRUE(SameBits(turn.MeasuredUnit(), (point - from) / glm::length(point - from)));
  EXPECT_FALSE(turn.Measured(from, point + Vec3(0.0f, 0.0f, 1e-6f)));
  EXPECT_FALSE(turn.Measured(from + Vec3(1e-6f, 0.0f, 0.0f), point));
  turn.Toward(*model, point);  // the same way again: still measured
  EXPECT_TRUE(turn.Measured(from, point));
  turn.Toward(*model, from);
  EXPECT_FALSE(turn.Measured(from, from));
  EXPECT_FALSE(turn.Measured(from, point));
}

// A turn reuses what followed from the start, the world rotation or the heading of the one before
// only where they are the same and under the same parent: one turner kept through a settled
// heading, a root turned by the other-signed identity (the same heading, other local bits), a
// model without a parent and a new point gives, frame by frame, what a fresh turner gives.
TEST_F(HeadingTurnTest, AKeptTurnerGivesTheBitsOfAFreshOne) {
  Transform* root = nullptr;
  Transform* models[4] = {};  // kept and twin under the root, then kept and twin alone
  LoadScene([&](platform::Scene& scene) {
    root = &scene.CreateObject("root").GetTransform();
    root->SetLocalPosition({0.5f, 2.0f, 0.866f});
    for (int i = 0; i < 4; ++i) {
      models[i] = &scene.CreateObject("model", i < 2 ? root : nullptr).GetTransform();
      if (i >= 2) models[i]->SetLocalPosition(root->LocalPosition());
    }
  });
  struct Step {
    const char* name;
    Quat rootRotation;
    bool parented;
    int frames;
    Vec3 point{3.0f, 2.0f, -1.0f};
  };
  const Step steps[] = {
      {"settling under an unturned root", math::Identity(), true, 200},
      {"the root turned by the other-signed identity", Quat(-1.0f, 0.0f, 0.0f, 0.0f), true, 3},
      {"the root unturned again", math::Identity(), true, 3},
      {"without a parent", math::Identity(), false, 3},
      {"settled, toward another point", math::Identity(), false, 3, {-2.0f, 1.0f, 4.0f}},
  };
  HeadingTurn kept;
  Quat carried = math::Identity();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    root->SetLocalRotation(step.rootRotation);
    Transform& model = *models[step.parented ? 0 : 2];
    Transform& twin = *models[step.parented ? 1 : 3];
    model.SetLocalRotation(carried);
    twin.SetLocalRotation(carried);
    for (int frame = 0; frame < step.frames; ++frame) {
      kept.Toward(model, step.point);
      HeadingTurn().Toward(twin, step.point);
      ASSERT_TRUE(SameBits(model.LocalRotation(), twin.LocalRotation())) << "frame " << frame;
    }
    carried = model.LocalRotation();
  }
}

}  // namespace
}  // namespace game::testing
