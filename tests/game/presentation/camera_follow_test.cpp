/*
 * Steps a small scene frame by frame and checks where a camera that eases after a target comes to
 * rest, then checks that a spinner turns equally far in a second whatever the frame length. The
 * follow tests call Build, move the target or change fields, step on and compare the camera with
 * Rest. Settings that must hold from the first frame go through Build's callback, because Build
 * runs one frame itself and the starting offset is settled by the time it returns.
 */
#include "game/presentation/camera_follow.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/presentation/camera_rotate.h"
#include "platform/scene/scene.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using platform::Vec3;

// A camera following a target that the tests move by hand, at 60 frames per second.
class CameraFollowTest : public testing_support::SceneFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  const Vec3 kCameraStart{0.0f, 10.0f, -6.0f};
  const Vec3 kTargetStart{1.0f, 2.0f, 3.0f};

  // The callback runs after the defaults are assigned, so it can replace them, and before the
  // first frame. It may be left out; the check before the call matters because calling an empty
  // std::function throws. Calling Build again points target and follow at the new scene's objects.
  void Build(std::function<void(CameraFollow&)> configure = {}) {
    SetSteps(kFrame, 0.02f);
    LoadScene([this, configure](platform::Scene& scene) {
      target = &scene.CreateObject("target").GetTransform();
      target->SetPosition(kTargetStart);
      platform::SceneObject& cameraObject = scene.CreateObject("camera");
      cameraObject.GetTransform().SetPosition(kCameraStart);
      follow = &cameraObject.AddComponent<CameraFollow>();
      follow->target = target;
      follow->smoothTime = Vec3(0.2f, 0.3f, 0.4f);
      if (configure) configure(*follow);
    });
    StepFrames(1);
  }

  Vec3 CameraPosition() const { return follow->GetTransform().Position(); }
  // Where the camera settles with no extra offset and no frozen axis. It reads the target's
  // current position: with the target moved to (11, 2, 3) the result is (10, 10, -6).
  Vec3 Rest() const { return target->Position() + (kCameraStart - kTargetStart); }

  platform::Transform* target = nullptr;
  CameraFollow* follow = nullptr;
};

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraFollowTest, RestsAtItsStartingOffsetFromAStillTarget) {
  Build();
  ExpectNear(follow->initialDifference, kCameraStart - kTargetStart, 1e-6f);
  StepFrames(300);
  ExpectNear(CameraPosition(), kCameraStart, 1e-5f);
}

TEST_F(CameraFollowTest, EasesEachAxisTowardTheMovedTargetWithoutOvershoot) {
  Build();
  target->SetPosition(kTargetStart + Vec3(10.0f, 0.0f, 0.0f));
  StepFrames(1);
  const float firstStep = CameraPosition().x - kCameraStart.x;
  EXPECT_GT(firstStep, 0.0f);
  EXPECT_LT(firstStep, 5.0f) << "eased, not jumped";
  float previous = CameraPosition().x;
  // These 120 frames cover two seconds, ten times the x smoothing time. Equal neighbours are
  // allowed because the steps shrink to nothing near the goal, and the small slack above Rest
  // absorbs rounding.
  for (int frame = 0; frame < 120; ++frame) {
    StepFrames(1);
    const float x = CameraPosition().x;
    EXPECT_GE(x, previous) << "frame " << frame;
    EXPECT_LE(x, Rest().x + 1e-4f);
    previous = x;
  }
  StepSeconds(4.0f);
  ExpectNear(CameraPosition(), Rest());
}

TEST_F(CameraFollowTest, OffsetsAddToTheStartingOffset) {
  Build();
  // Set after Build, so the offsets have to act on a camera that is already following. The camera
  // settles at (3, 10, -7).
  follow->offsetX = 3.0f;
  follow->offsetZ = -1.0f;
  StepSeconds(5.0f);
  ExpectNear(CameraPosition(), Rest() + Vec3(3.0f, 0.0f, -1.0f));
}

TEST_F(CameraFollowTest, FrozenAxesKeepTheirCoordinate) {
  struct Case {
    bool x, y, z;
  };
  const Case cases[] = {{true, false, false}, {false, true, true}, {true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << c.y << c.z);
    Build([&](CameraFollow& camera) {
      camera.freezeX = c.x;
      camera.freezeY = c.y;
      camera.freezeZ = c.z;
    });
    // The target moves by a different amount on each axis, so a frozen axis that still followed
    // would miss its start by at least 4 units.
    target->SetPosition(kTargetStart + Vec3(4.0f, 5.0f, 6.0f));
    StepSeconds(5.0f);
    const Vec3 position = CameraPosition();
    EXPECT_NEAR(position.x, c.x ? kCameraStart.x : Rest().x, 1e-3f);
    EXPECT_NEAR(position.y, c.y ? kCameraStart.y : Rest().y, 1e-3f);
    EXPECT_NEAR(position.z, c.z ? kCameraStart.z : Rest().z, 1e-3f);
  }
}

TEST_F(CameraFollowTest, WithoutATargetNothingMovesEvenWithAxisTargets) {
  platform::Transform* axis = nullptr;
  Build([&](CameraFollow& camera) {
    axis = &camera.GetScene().CreateObject("axis").GetTransform();
    axis->SetPosition(Vec3(50.0f));
    camera.targetByAxis = true;
    camera.SetTargets(axis, axis, axis);
    // Clears the target Build assigned, leaving just the axis targets. They sit at 50 on each
    // axis, so using them would visibly pull the camera away.
    camera.target = nullptr;
  });
  StepSeconds(2.0f);
  ExpectNear(CameraPosition(), kCameraStart, 0.0f);
}

TEST_F(CameraFollowTest, PerAxisTargetsFeedOneCoordinateEach) {
  platform::Transform* sources[3] = {};
  Build([&](CameraFollow& camera) {
    for (int axis = 0; axis < 3; ++axis) {
      sources[axis] = &camera.GetScene().CreateObject("axis").GetTransform();
      sources[axis]->SetPosition(kTargetStart);
    }
    camera.targetByAxis = true;
    camera.SetTargets(sources[0], sources[1], sources[2]);
  });
  // The -100 values are decoys: a source read for the wrong axis would throw the result far from
  // the expected (6, 16, 0).
  sources[0]->SetPosition(Vec3(7.0f, -100.0f, -100.0f));
  sources[1]->SetPosition(Vec3(-100.0f, 8.0f, -100.0f));
  sources[2]->SetPosition(Vec3(-100.0f, -100.0f, 9.0f));
  StepSeconds(5.0f);
  ExpectNear(CameraPosition(), Vec3(7.0f, 8.0f, 9.0f) + (kCameraStart - kTargetStart));
}

TEST_F(CameraFollowTest, OverrideStartKeepsTheEditorOffsetAndEasesIntoIt) {
  const Vec3 editorOffset(0.0f, 4.0f, -2.0f);
  Build([&](CameraFollow& camera) {
    camera.overrideStart = true;
    camera.initialDifference = editorOffset;
  });
  // Exact comparison: the first frame must not replace the given offset with the measured one,
  // (-1, 8, -9).
  ExpectNear(follow->initialDifference, editorOffset, 0.0f);
  const Vec3 afterOneFrame = CameraPosition();
  EXPECT_NE(afterOneFrame, kCameraStart) << "already easing";
  EXPECT_GT(glm::distance(afterOneFrame, kTargetStart + editorOffset), 1.0f) << "not jumping";
  StepSeconds(5.0f);
  ExpectNear(CameraPosition(), kTargetStart + editorOffset);
}

class CameraRotateTest : public testing_support::SceneFixture {};

TEST_F(CameraRotateTest, TurnsAQuarterTurnPerSecondAtNinetyWhateverTheFrameRate) {
  const float frames[] = {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f};
  for (float frame : frames) {
    SCOPED_TRACE(frame);
    CameraRotate* spinner = nullptr;
    LoadScene([&](platform::Scene& scene) {
      platform::SceneObject& pivot = scene.CreateObject("pivot");
      pivot.GetTransform().SetLocalEulerAngles(Vec3(30.0f, 0.0f, 0.0f));  // tilted: own axis
      spinner = &pivot.AddComponent<CameraRotate>();
      spinner->speed = 90.0f;
    });
    SetSteps(frame, 0.02f);
    const Vec3 up = spinner->GetTransform().Up();
    const Vec3 right = spinner->GetTransform().Right();
    // Frames in one second: 30, 60 and 144. Rounding matters because the float quotient can fall
    // just below the whole number, and truncation would then lose a frame.
    const int count = static_cast<int>(std::lround(1.0f / frame));
    StepFrames(count);
    ExpectNear(spinner->GetTransform().Up(), up, 1e-4f);  // about its own vertical axis
    // The clamp keeps a dot product that rounding pushed past 1 from turning acos into NaN.
    const float turned = glm::degrees(std::acos(glm::clamp(
        glm::dot(right, spinner->GetTransform().Right()), -1.0f, 1.0f)));
    EXPECT_NEAR(turned, 90.0f, 0.05f);
  }
}

}  // namespace
}  // namespace game
