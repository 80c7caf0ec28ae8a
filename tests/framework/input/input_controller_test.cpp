#include "framework/input/input_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/render/components/camera.h"
#include "support/scene_fixture.h"

namespace framework {
namespace {

using platform::AnimationCurve;
using platform::Input;
using platform::Vec2;

constexpr float kFrame = 1.0f / 60.0f;
// A smoothing time this short makes the joystick output equal its target within one frame.
constexpr float kNoSmoothing = 1e-4f;
const Vec2 kTouchDown{540.0f, 960.0f};

AnimationCurve DeadZoneBelow(float edge) {
  using Key = AnimationCurve::Key;
  const auto linear = AnimationCurve::KeyMode::Linear;
  return AnimationCurve({Key{0.0f, 0.0f, 0.0f, 0.0f, linear}, Key{edge, 0.0f, 0.0f, 0.0f, linear},
                         Key{edge, 1.0f, 0.0f, 0.0f, linear}, Key{1.0f, 1.0f, 0.0f, 0.0f, linear}});
}

void ExpectNear(const Vec2& actual, const Vec2& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class InputControllerTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Input::SetBackend(&script_);
    platform::Screen::SetSize(1080, 1920);
    platform::Time::Mutable().deltaTime = kFrame;
    LoadScene([this](platform::Scene& scene) {
      camera_ = &scene.CreateObject("camera").AddComponent<platform::Camera>();
      controller_ = &scene.CreateObject("input").AddComponent<InputController>();
    });
  }
  // Latches one frame of pointer state, as the frame loop does before the ticks.
  void Pointer(const Vec2& position, bool held) {
    script_.SetPointer(position, held);
    Input::Latch();
  }
  void Tap(const Vec2& position) {
    script_.Tap(position);
    Input::Latch();
  }
  // A fresh touch at kTouchDown and one frame held at kTouchDown + offset; returns the output.
  Vec2 JoystickTouch(const Vec2& offset) {
    Pointer(kTouchDown, false);
    controller_->JoystickInput();
    Pointer(kTouchDown, true);
    controller_->JoystickInput();
    Pointer(kTouchDown + offset, true);
    return controller_->JoystickInput();
  }
  void PitchAndTurnCamera(float pitchDegrees, float yawDegrees) {
    camera_->GetTransform().SetEulerAngles({pitchDegrees, yawDegrees, 0.0f});
  }

  platform::ScriptedInput script_;
  platform::Camera* camera_ = nullptr;
  InputController* controller_ = nullptr;
};

TEST_F(InputControllerTest, JoystickReadsZeroOnTouchDownAndClampsTheOffsetToTheRadius) {
  controller_->smoothing = kNoSmoothing;
  struct Case {
    Vec2 offset;
    Vec2 stick;
  };
  const Case cases[] = {
      {{300.0f, 0.0f}, {0.6f, 0.0f}},       {{1000.0f, 0.0f}, {1.0f, 0.0f}},
      {{0.0f, -1000.0f}, {0.0f, -1.0f}},    {{600.0f, 800.0f}, {0.6f, 0.8f}},
      {{-3000.0f, 4000.0f}, {-0.6f, 0.8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y);
    Pointer(kTouchDown + Vec2(200.0f), false);
    controller_->JoystickInput();
    // The touch-down frame reads zero even with the pointer far from the centre of the screen.
    Pointer(kTouchDown, true);
    ExpectNear(controller_->JoystickInput(), Vec2(0.0f));
    ExpectNear(controller_->RawInput(), Vec2(0.0f));
    Pointer(kTouchDown + c.offset, true);
    ExpectNear(controller_->JoystickInput(), c.stick);
    ExpectNear(controller_->RawInput(), c.stick);
    EXPECT_NEAR(controller_->Horizontal(), c.stick.x, 1e-3f);
    EXPECT_NEAR(controller_->Vertical(), c.stick.y, 1e-3f);
  }
}

TEST_F(InputControllerTest, HeldKeysSteerTheJoystickTurnedIntoTheCameraView) {
  controller_->smoothing = kNoSmoothing;
  PitchAndTurnCamera(30.0f, 0.0f);
  script_.SetKey(platform::Key::W, true);
  Pointer(kTouchDown, false);
  // Forward on the keys is forward in the view, as for a finger pushed up.
  ExpectNear(controller_->JoystickInput(), Vec2(0.0f, 0.866f));
  script_.SetKey(platform::Key::W, false);
  Pointer(kTouchDown, false);
  ExpectNear(controller_->JoystickInput(), Vec2(0.0f));
}

TEST_F(InputControllerTest, ResponseCurveCanOnlyShortenTheStick) {
  controller_->smoothing = kNoSmoothing;
  struct Case {
    const char* name;
    AnimationCurve curve;
    float length;    // stick length before the curve
    float expected;  // after it
  };
  const Case cases[] = {
      {"dead zone, inside", DeadZoneBelow(0.2f), 0.1f, 0.0f},
      {"dead zone, just inside", DeadZoneBelow(0.2f), 0.19f, 0.0f},
      {"dead zone, outside", DeadZoneBelow(0.2f), 0.25f, 0.25f},
      {"dead zone, full", DeadZoneBelow(0.2f), 1.0f, 1.0f},
      {"one everywhere", AnimationCurve::Constant(1.0f), 0.4f, 0.4f},
      {"cap below the stick", AnimationCurve::Constant(0.5f), 0.8f, 0.5f},
      {"cap above the stick", AnimationCurve::Constant(0.5f), 0.3f, 0.3f},
      {"cannot enlarge", AnimationCurve::Constant(2.0f), 0.7f, 0.7f},
      {"negative reads zero, not reversed", AnimationCurve::Constant(-1.0f), 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controller_->curve = c.curve;
    // Diagonal, so the direction must survive the shortening too.
    const Vec2 direction = glm::normalize(Vec2(3.0f, 4.0f));
    JoystickTouch(direction * (c.length * controller_->radius));
    ExpectNear(controller_->RawInput(), direction * c.expected);
  }
}

TEST_F(InputControllerTest, CameraOrientationTurnsTheStick) {
  controller_->smoothing = kNoSmoothing;
  struct Case {
    float pitch;
    float yaw;
    Vec2 stick;
  };
  const Case cases[] = {
      {30.0f, 0.0f, {0.0f, 1.0f}},   {0.0f, 0.0f, {0.5f, -0.5f}},   {45.0f, 90.0f, {0.0f, 1.0f}},
      {30.0f, 180.0f, {1.0f, 0.0f}}, {60.0f, 270.0f, {0.6f, 0.8f}}, {20.0f, 35.0f, {-0.3f, 0.4f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " yaw " << c.yaw);
    PitchAndTurnCamera(c.pitch, c.yaw);
    const float a = c.pitch * platform::kDegToRad;
    const float b = c.yaw * platform::kDegToRad;
    const Vec2 expected(c.stick.x * std::cos(b) + c.stick.y * std::sin(a) * std::sin(b),
                        c.stick.y * std::cos(a));
    ExpectNear(JoystickTouch(c.stick * controller_->radius), expected);
  }
  // The worked example: facing +z, pitched 30 degrees down, straight up on the stick.
  PitchAndTurnCamera(30.0f, 0.0f);
  ExpectNear(JoystickTouch({0.0f, 500.0f}), {0.0f, 0.866f});
}

TEST_F(InputControllerTest, ReleasedStickEasesBackToZeroOverTheSmoothingTime) {
  controller_->smoothing = 0.3f;
  Pointer(kTouchDown, true);
  controller_->JoystickInput();
  for (int frame = 0; frame < 180; ++frame) {
    Pointer(kTouchDown + Vec2(500.0f, 0.0f), true);
    controller_->JoystickInput();
  }
  EXPECT_NEAR(controller_->Horizontal(), 1.0f, 0.01f);

  Pointer(kTouchDown + Vec2(500.0f, 0.0f), false);
  const float afterRelease = controller_->JoystickInput().x;
  EXPECT_GT(afterRelease, 0.9f);  // no drop to zero at once
  EXPECT_EQ(controller_->RawInput(), Vec2(0.0f));
  for (int frame = 1; frame < 18; ++frame) controller_->JoystickInput();
  // Critically damped from rest: (1 + 2t/T) e^(-2t/T), about 0.41 after one smoothing time.
  EXPECT_NEAR(controller_->Horizontal(), 0.41f, 0.03f);
  for (int frame = 0; frame < 72; ++frame) controller_->JoystickInput();
  EXPECT_NEAR(controller_->Horizontal(), 0.0f, 0.01f);
}

TEST_F(InputControllerTest, TapLeavesNoJoystickTouchInProgress) {
  controller_->smoothing = kNoSmoothing;
  Tap({100.0f, 100.0f});
  ExpectNear(controller_->JoystickInput(), Vec2(0.0f));
  Pointer({100.0f, 100.0f}, false);
  controller_->JoystickInput();
  // The next touch measures from its own touch-down point, not from the tap's.
  Pointer(kTouchDown, true);
  controller_->JoystickInput();
  Pointer(kTouchDown + Vec2(0.0f, 250.0f), true);
  ExpectNear(controller_->JoystickInput(), {0.0f, 0.5f});
}

TEST_F(InputControllerTest, JoystickWithoutMainCameraFailsWithAnError) {
  camera_->SetEnabled(false);
  Pointer(kTouchDown, true);
  EXPECT_THROW(controller_->JoystickInput(), std::runtime_error);
}

TEST_F(InputControllerTest, GetInputConvertsTheComputedForm) {
  Pointer(kTouchDown, true);  // pressed and held this frame
  EXPECT_TRUE(controller_->GetInput<bool>(InputType::Tap));
  EXPECT_EQ(controller_->GetInput<int32_t>(InputType::Tap), 1);
  EXPECT_EQ(controller_->GetInput<float>(InputType::Hold), 1.0f);
  EXPECT_EQ(controller_->GetInput<Vec2>(InputType::Joystick), Vec2(0.0f));
  // No swipe recognition, and nothing outside the enumeration: the default of the asked type.
  EXPECT_EQ(controller_->GetInput<Vec2>(InputType::Swipe), Vec2(0.0f));
  EXPECT_EQ(controller_->GetInput<int32_t>(InputType::Swipe), 0);
  EXPECT_EQ(controller_->GetInput<int32_t>(static_cast<InputType>(42)), 0);

  Pointer(kTouchDown, true);
  EXPECT_FALSE(controller_->GetInput<bool>(InputType::Tap));
  EXPECT_EQ(controller_->GetInput<int32_t>(InputType::Hold), 1);
  // Values with no conversion fail with an invalid-cast error.
  EXPECT_THROW(controller_->GetInput<float>(InputType::Joystick), std::bad_cast);
  EXPECT_THROW(controller_->GetInput<Vec2>(InputType::Tap), std::bad_cast);
  EXPECT_THROW(controller_->GetInput<Vec2>(InputType::Swerve), std::bad_cast);
}

class SwerveTest : public InputControllerTest {
 protected:
  void SetUp() override {
    InputControllerTest::SetUp();
    controller_->swerveBounds = {-3.0f, 3.0f};
    controller_->sensitivity = 6.0f;
    controller_->onSwerveEnded.AddListener([this] { ++ended_; });
  }
  // Moves a held pointer from `from` by `step` per frame for `frames` frames; returns the end.
  Vec2 Drag(Vec2 from, const Vec2& step, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      from += step;
      Pointer(from, true);
      controller_->SwerveInput();
    }
    return from;
  }
  Vec2 Press(const Vec2& at) {
    Pointer(at, true);
    controller_->SwerveInput();
    return at;
  }
  void Release(const Vec2& at) {
    Pointer(at, false);
    controller_->SwerveInput();
  }
  int ended_ = 0;
};

TEST_F(SwerveTest, StaysInsideItsBoundsAndTurnsBackAtOnce) {
  Vec2 at = Press({100.0f, 500.0f});
  EXPECT_EQ(controller_->SwerveValue(), 0.0f);  // the press itself moves nothing
  at = Drag(at, {90.0f, 0.0f}, 6);              // half the screen width
  EXPECT_NEAR(controller_->SwerveValue(), 3.0f, 1e-4f);
  at = Drag(at, {90.0f, 0.0f}, 3);
  EXPECT_NEAR(controller_->SwerveValue(), 3.0f, 1e-4f);
  // Back left: the value drops with the first pixel, not after the cut-off travel.
  Drag(at, {-90.0f, 0.0f}, 1);
  EXPECT_NEAR(controller_->SwerveValue(), 2.5f, 1e-4f);
}

TEST_F(SwerveTest, DirectionPicksTheAxisAndBothDivideByTheScreenWidth) {
  struct Case {
    InputController::SwerveDirection direction;
    Vec2 step;
    float expected;
  };
  const Case cases[] = {
      {InputController::SwerveDirection::Horizontal, {-54.0f, 500.0f}, -0.3f},
      {InputController::SwerveDirection::Vertical, {500.0f, 54.0f}, 0.3f},  // 54 / 1080, not / 1920
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    controller_->swerveDirection = c.direction;
    const float before = controller_->SwerveValue();
    const Vec2 at = Drag(Press({540.0f, 500.0f}), c.step, 1);
    Release(at);
    EXPECT_NEAR(controller_->SwerveValue() - before, c.expected, 1e-4f);
  }
}

TEST_F(SwerveTest, ValuePersistsBetweenTouchesAndEachTouchEndsOnce) {
  Vec2 at = Press({100.0f, 500.0f});
  at = Drag(at, {108.0f, 0.0f}, 1);
  Drag(at, {0.0f, 0.0f}, 5);  // holding still changes nothing and ends nothing
  EXPECT_EQ(ended_, 0);
  Release(at);
  EXPECT_EQ(ended_, 1);
  EXPECT_NEAR(controller_->SwerveValue(), 0.6f, 1e-4f);
  Release(at);  // released frames without a touch raise nothing
  EXPECT_EQ(ended_, 1);

  // A new touch elsewhere continues from the kept value, measured from its own press point.
  at = Press({900.0f, 100.0f});
  Drag(at, {54.0f, 0.0f}, 1);
  EXPECT_NEAR(controller_->SwerveValue(), 0.9f, 1e-4f);
  Release(at);
  EXPECT_EQ(ended_, 2);
}

TEST_F(SwerveTest, TapEndsItsTouchSoTheNextOneDoesNotJump) {
  Tap({1000.0f, 500.0f});
  EXPECT_EQ(controller_->SwerveInput(), 0.0f);
  EXPECT_EQ(ended_, 1);
  Pointer({1000.0f, 500.0f}, false);
  controller_->SwerveInput();
  const Vec2 at = Press({100.0f, 500.0f});
  Drag(at, {0.0f, 0.0f}, 1);
  EXPECT_EQ(controller_->SwerveValue(), 0.0f);
}

}  // namespace
}  // namespace framework
