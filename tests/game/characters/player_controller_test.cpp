/*
 * Checks how a PlayerController passes stick reports on, eases the walking speed, switches
 * movement and capsule, turns the model and drives the animator. Each test starts with Build,
 * which loads a scene of real components and steps one frame, and then works through the raw
 * pointers that the scene builder left in the fixture. Input is raised by invoking the joystick's
 * event, so a test decides exactly when a report arrives. Since Build has already run a frame,
 * expectations that count frames must include that one.
 */
#include "game/characters/player_controller.h"

#include <gtest/gtest.h>

#include "framework/input/touch_joystick.h"
#include "game/characters/character_movement.h"
#include "platform/physics/components/character_capsule.h"
#include "platform/render/components/animation_controller.h"
#include "platform/render/components/camera.h"
#include "platform/scene/scene.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using platform::Vec2;
using platform::Vec3;
namespace math = platform::math;

// The player's root (capsule, movement, control) with its model below, and an on-screen joystick
// whose own tick is switched off after the first frame: the tests raise its reports by hand.
class PlayerControllerTest : public testing_support::SceneFixture {
 protected:
  static constexpr float kFrame = 0.02f;

  void SetUp() override {
    SceneFixture::SetUp();
    SetSteps(kFrame, kFrame);
  }

  void Build(std::function<void(PlayerController&)> configure = {}, bool withJoystick = true) {
    // The builder holds its own copies of `configure` and `withJoystick`; `this` is captured so
    // that it can fill in the fixture's pointers.
    LoadScene([=, this](platform::Scene& scene) {
      scene.CreateObject("camera").AddComponent<platform::Camera>();
      if (withJoystick)
        joystick = &scene.CreateObject("joystick").AddComponent<framework::TouchJoystick>();
      platform::SceneObject& root = scene.CreateObject("player");
      root.GetTransform().SetPosition({3.0f, 1.0f, 4.0f});
      capsule = &root.AddComponent<platform::CharacterCapsule>();
      movement = &root.AddComponent<CharacterMovement>();
      control = &root.AddComponent<PlayerController>();
      platform::SceneObject& model = scene.CreateObject("model", &root.GetTransform());
      animator = &model.AddComponent<platform::AnimationController>();
      // The first parameter keeps its default type and is read back with GetFloat. The other two
      // become triggers, whose firings the tests count.
      animator->parameters.resize(3);
      animator->parameters[0].name = "WalkingSpeed";
      animator->parameters[1].name = "Wave";
      animator->parameters[1].type = platform::AnimationController::ParameterType::Trigger;
      animator->parameters[2].name = "Dance";
      animator->parameters[2].type = platform::AnimationController::ParameterType::Trigger;
      control->animator = animator;
      control->character = &model.GetTransform();
      this->root = &root.GetTransform();
      this->model = &model.GetTransform();
      // Runs after the wiring and before the first frame, so a test's values are in place when the
      // controller first updates.
      if (configure) configure(*control);
    });
    StepFrames(1);
    // From here on only the tests raise joystick reports.
    if (joystick) joystick->SetEnabled(false);
  }

  // Needs a scene built with the joystick, because the pointer is null otherwise; the test without
  // one calls OnInput itself.
  void Report(const Vec2& stick) { joystick->onInput.Invoke(stick); }

  framework::TouchJoystick* joystick = nullptr;
  platform::CharacterCapsule* capsule = nullptr;
  CharacterMovement* movement = nullptr;
  PlayerController* control = nullptr;
  platform::AnimationController* animator = nullptr;
  platform::Transform* root = nullptr;
  platform::Transform* model = nullptr;
};

TEST_F(PlayerControllerTest, JoystickReportsReachTheMovementEachReplacingTheLast) {
  Build();
  Report({0.25f, -0.5f});
  EXPECT_EQ(control->LastInput(), Vec2(0.25f, -0.5f));
  EXPECT_EQ(movement->Input(), Vec2(0.25f, -0.5f));
  Report({0.0f, 0.0f});
  EXPECT_EQ(movement->Input(), Vec2(0.0f, 0.0f));
}

TEST_F(PlayerControllerTest, TheWalkingSpeedIsEasedTowardTheCappedMaximum) {
  // In each row the target is the smaller of the two speeds: 5 and 8 give 5, 10 and 8 give 8, 0
  // and -1 give -1.
  struct Case {
    float walkSpeed;
    float maxSpeed;
    float target;  // what the easing heads for, and what maxSpeed holds afterwards
  };
  const Case cases[] = {
      {5.0f, 8.0f, 5.0f},    // capped by walkSpeed on the first frame, and it stays capped
      {10.0f, 8.0f, 8.0f},   // under the cap
      {0.0f, -1.0f, -1.0f},  // the defaults: eased toward -1, not toward walkSpeed
      {5.0f, 0.0f, 0.0f},    // zero is used as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxSpeed);
    Build([&](PlayerController& player) {
      player.walkSpeed = c.walkSpeed;
      player.maxSpeed = c.maxSpeed;
    });
    // The first frame already ran; replay it and the next ones by hand from the start value.
    float expected = 6.0f;
    // The easing's own velocity, handed from call to call. Resetting it inside the loop would make
    // the replay drift away from the controller's values.
    float rate = 0.0f;
    expected = math::SmoothDamp(expected, c.target, rate, 0.2f, kFrame);
    EXPECT_FLOAT_EQ(movement->WalkSpeed(), expected);
    for (int frame = 0; frame < 10; ++frame) {
      StepFrames(1);
      expected = math::SmoothDamp(expected, c.target, rate, 0.2f, kFrame);
      EXPECT_FLOAT_EQ(movement->WalkSpeed(), expected) << "frame " << frame;
      EXPECT_EQ(control->maxSpeed, c.target);
    }
  }
}

TEST_F(PlayerControllerTest, TheControllableFlagSwitchesMovementAndCapsuleEveryFrame) {
  Build([](PlayerController& player) { player.controllable = false; });
  EXPECT_FALSE(movement->Enabled());
  EXPECT_FALSE(capsule->Enabled());
  // Both are switched on behind the controller's back. The next frame must switch them off again,
  // which fails if the flag is applied just when it changes.
  movement->SetEnabled(true);
  capsule->SetEnabled(true);
  StepFrames(1);
  EXPECT_FALSE(movement->Enabled());
  EXPECT_FALSE(capsule->Enabled());

  control->SetControllable(true);
  StepFrames(1);
  EXPECT_TRUE(movement->Enabled());
  EXPECT_TRUE(capsule->Enabled());
}

TEST_F(PlayerControllerTest,
       WalkingSpeedIsTheCapsuleSpeedWhenControllableElseAccelerationTimesMaxSpeed) {
  Build([](PlayerController& player) {
    player.walkSpeed = 10.0f;
    player.maxSpeed = 4.0f;
  });
  control->SetAcceleration(0.5f);
  StepFrames(1);
  // A walkSpeed of 10 leaves maxSpeed at 4, so the expected value is 0.5 * 4 = 2.
  EXPECT_FLOAT_EQ(animator->GetFloat("WalkingSpeed"), 2.0f);
  control->SetControllable(true);
  StepFrames(1);
  EXPECT_FLOAT_EQ(animator->GetFloat("WalkingSpeed"), glm::length(capsule->Velocity()));
}

TEST_F(PlayerControllerTest, TheModelTurnsTowardTheStickAndAZeroReportKeepsItsHeading) {
  Build();
  Report({1.0f, 0.0f});
  StepFrames(1);
  const platform::Quat expected =
      math::Nlerp(math::Identity(), math::LookRotation(Vec3(1.0f, 0.0f, 0.0f), math::kUp), 0.3f);
  EXPECT_LT(math::AngleBetween(model->LocalRotation(), expected), 1e-3f);

  Report({0.0f, 0.0f});
  // Taken after the zero report and before the next frame, and compared exactly, so even a slight
  // turn in the five frames shows.
  const platform::Quat held = model->LocalRotation();
  StepFrames(5);
  EXPECT_EQ(model->LocalRotation(), held);
}

TEST_F(PlayerControllerTest, AnAnimationStateFiresOnceUntilAnotherOneOrADisable) {
  Build();
  control->SetAnimationState("Wave");
  control->SetAnimationState("Wave");
  EXPECT_EQ(animator->TriggerCount("Wave"), 1);

  // Another state in between makes "Wave" new again, so its count goes from 1 to 2 while "Dance"
  // stands at 1.
  control->SetAnimationState("Dance");
  control->SetAnimationState("Wave");
  EXPECT_EQ(animator->TriggerCount("Wave"), 2);
  EXPECT_EQ(animator->TriggerCount("Dance"), 1);

  // Disabling forgets the last state. Without that the third "Wave" would be dropped as a repeat,
  // since "Wave" was also the last one set.
  control->SetEnabled(false);
  control->SetEnabled(true);
  control->SetAnimationState("Wave");
  EXPECT_EQ(animator->TriggerCount("Wave"), 3);
}

TEST_F(PlayerControllerTest, ResetPositionPlacesADeactivatedPlayerLevelsTheModelAndActivatesIt) {
  Build();
  // The spawn position is where Build put the root, and the later Move must not change it:
  // ResetPosition returns there.
  EXPECT_EQ(control->SpawnPosition(), Vec3(3.0f, 1.0f, 4.0f));
  control->Move({-2.0f, 5.0f, 7.0f});
  EXPECT_EQ(root->Position(), Vec3(-2.0f, 5.0f, 7.0f));
  model->SetEulerAngles({10.0f, 80.0f, 5.0f});
  root->GetSceneObject().SetActive(false);

  control->ResetPosition();
  EXPECT_EQ(root->Position(), Vec3(3.0f, 1.0f, 4.0f));
  EXPECT_LT(math::AngleBetween(model->Rotation(), math::Identity()), 1e-4f);
  EXPECT_TRUE(root->GetSceneObject().ActiveInHierarchy());
}

TEST_F(PlayerControllerTest, ADestroyedPlayerStopsListeningToTheJoystick) {
  Build();
  // Makes sure there was a listener to lose; otherwise the zero below would prove nothing.
  ASSERT_EQ(joystick->onInput.ListenerCount(), 1u);
  // The frame after this call lets the destruction finish. From then on the fixture's player
  // pointers must not be used, but the joystick lives on.
  ActiveScene().Destroy(root->GetSceneObject());
  StepFrames(1);
  EXPECT_EQ(joystick->onInput.ListenerCount(), 0u);
  Report({1.0f, 1.0f});  // nobody left to hear it
}

TEST_F(PlayerControllerTest, WithoutAJoystickTheStartIsReportedAndTheRestStillWorks) {
  Build({}, false);
  // Stops the test unless there is exactly one error, so the index in the next line is valid.
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_NE(log_.Errors()[0].find("TouchJoystick"), std::string::npos);
  control->OnInput({0.0f, 1.0f});
  StepFrames(1);
  EXPECT_EQ(movement->Input(), Vec2(0.0f, 1.0f));
}

}  // namespace
}  // namespace game
