/*
 * Runs the touch joystick through whole scene frames and checks its numbers, its on-screen graphic
 * and its lifetime. Build loads a new scene with camera, canvas, graphic and component; Frame
 * scripts the pointer and steps once, and the component answers through onInput, whose values
 * collect in outputs_. The tests then compare those values, the stick's own getters and the rects
 * of the graphic. Build has to run before the first Frame, and changes to anchors or keys go
 * between the two. The scripted input and outputs_ belong to the fixture, so they carry over when
 * a test builds several scenes.
 */
#include "framework/input/touch_joystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/render/components/camera.h"
#include "platform/scene/layers.h"
#include "platform/ui/components/canvas.h"
#include "platform/ui/components/rect_transform.h"
#include "support/scene_fixture.h"

namespace framework {
namespace {

using platform::Input;
using platform::RectTransform;
using platform::Vec2;

// Short enough for the output to reach its target within one frame, so a test can compare outputs_
// with exact stick values right after a step.
constexpr float kNoSmoothing = 1e-4f;

void ExpectNear(const Vec2& actual, const Vec2& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A camera, a full-screen canvas holding the joystick graphic (root, ring, thumbstick) and the
// joystick component on an object of its own.
class TouchJoystickTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Input::SetBackend(&script_);
    platform::Screen::SetSize(1080, 1920);
  }
  void Build(bool hasJoystick, float smoothing = kNoSmoothing) {
    LoadScene([=, this](platform::Scene& scene) {
      camera_ = &scene.CreateObject("camera").AddComponent<platform::Camera>();
      platform::SceneObject& canvas = scene.CreateObject("canvas");
      canvas.AddComponent<platform::Canvas>();
      platform::SceneObject& area = scene.CreateObject("area", &canvas.GetTransform());
      RectTransform& areaRect = area.AddComponent<RectTransform>();
      // Anchors at opposite corners with no extra size make the area cover its parent, so the
      // graphic's anchors are fractions of the full canvas.
      areaRect.anchorMin = {0.0f, 0.0f};
      areaRect.anchorMax = {1.0f, 1.0f};
      areaRect.sizeDelta = {0.0f, 0.0f};
      graphic_ = &scene.CreateObject("joystick", &area.GetTransform());
      root_ = &graphic_->AddComponent<RectTransform>();
      ring_ = &scene.CreateObject("ring", &graphic_->GetTransform()).AddComponent<RectTransform>();
      knob_ = &scene.CreateObject("knob", &graphic_->GetTransform()).AddComponent<RectTransform>();

      // Kept apart from the graphic, which is deactivated while idle: hiding it must not
      // deactivate the object that carries the component.
      stick_ = &scene.CreateObject("controls").AddComponent<TouchJoystick>();
      stick_->hasJoystick = hasJoystick;
      stick_->smoothing = smoothing;
      stick_->joystick = root_;
      stick_->ring = ring_;
      stick_->thumbstick = knob_;
      // Attached while the scene is being built, so the output of the very first frame is recorded
      // too.
      stick_->onInput.AddListener([this](Vec2 value) { outputs_.push_back(value); });
    });
  }

  void Frame(const Vec2& pointer, bool held) {
    script_.SetPointer(pointer, held);
    StepFrames(1);
  }
  // Finds the pivot in screen pixels: a rect from (100, 200) sized (40, 80) with pivot (0.25,
  // 0.75) gives (110, 260). This works for any anchors and canvas scale, where anchoredPosition
  // alone would not tell the place on screen.
  Vec2 ScreenPivot(const RectTransform& rect) const {
    const platform::Rect screen = rect.ScreenRect();
    return screen.min + screen.size * rect.pivot;
  }

  platform::ScriptedInput script_;
  platform::Camera* camera_ = nullptr;
  platform::SceneObject* graphic_ = nullptr;
  RectTransform* root_ = nullptr;
  RectTransform* ring_ = nullptr;
  RectTransform* knob_ = nullptr;
  TouchJoystick* stick_ = nullptr;
  std::vector<Vec2> outputs_;
};

TEST_F(TouchJoystickTest, PixelClampComesBeforeTheCanvasScaleConversion) {
  struct Case {
    const char* name;
    bool hasJoystick;
    int screenWidth;  // the canvas scale factor is width / 1080
    float deltaLength;
    float rawLength;
  };
  // The radius is 500. At scale 2 the 800 pixel offset is first clamped to 500, then halved to
  // 250, which reads 0.5. Converting first would give 400, inside the radius, and a wrong 0.8.
  const Case cases[] = {
      {"no conversion", false, 1080, 500.0f, 1.0f},
      {"conversion at scale 1", true, 1080, 500.0f, 1.0f},
      {"conversion at scale 2", true, 2160, 250.0f, 0.5f},
      {"scale 2 ignored without conversion", false, 2160, 500.0f, 1.0f},
  };
  // 800 pixels from the touch-down point, along (0.6, 0.8).
  const Vec2 direction{0.6f, 0.8f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Screen::SetSize(c.screenWidth, c.screenWidth * 16 / 9);
    Build(c.hasJoystick);
    const Vec2 down{400.0f, 300.0f};
    Frame(down, false);
    Frame(down, true);
    Frame(down + direction * 800.0f, true);
    ExpectNear(stick_->Delta(), direction * c.deltaLength);
    ExpectNear(stick_->RawInput(), direction * c.rawLength);
    ExpectNear(knob_->anchoredPosition, direction * c.deltaLength);
    ExpectNear(outputs_.back(), direction * c.rawLength);  // camera facing +z, level
  }
}

TEST_F(TouchJoystickTest, GraphicAppearsAtTheTouchDownPointOnlyWhileDown) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot;
    int screenWidth;
  };
  const Case cases[] = {
      {"centred anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, 1080},
      {"corner anchors, corner pivot", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, 1080},
      {"far anchors", {1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, 1080},
      {"stretched anchors", {0.2f, 0.1f}, {0.4f, 0.3f}, {0.25f, 0.75f}, 1080},
      {"scaled canvas", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, 2160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Screen::SetSize(c.screenWidth, c.screenWidth * 16 / 9);
    Build(false);
    root_->anchorMin = c.anchorMin;
    root_->anchorMax = c.anchorMax;
    root_->pivot = c.pivot;
    ring_->anchorMin = c.anchorMin;  // the ring keeps its own anchors while it is sized
    ring_->anchorMax = c.anchorMax;

    Frame({10.0f, 10.0f}, false);
    EXPECT_FALSE(graphic_->ActiveSelf());  // hidden while idle

    const Vec2 down{300.0f, 700.0f};
    Frame(down, true);
    EXPECT_TRUE(graphic_->ActiveSelf());  // shown on the touch-down frame
    ExpectNear(ScreenPivot(*root_), down);
    // Compares the resulting size, not sizeDelta, because with stretched anchors sizeDelta is only
    // the difference from the anchored span. The size is in canvas units, so it is the same at
    // scale 2.
    ExpectNear(ring_->CanvasRect().size, Vec2(2.0f * stick_->radius));
    ExpectNear(knob_->anchoredPosition, Vec2(0.0f));

    Frame(down + Vec2(-100.0f, 0.0f), true);
    ExpectNear(ScreenPivot(*root_), down);  // the centre stays where the touch began
    // Stays -100 on the scaled canvas as well, because Build(false) leaves the scale conversion
    // off.
    ExpectNear(knob_->anchoredPosition, {-100.0f, 0.0f});

    Frame(down + Vec2(-100.0f, 0.0f), false);
    EXPECT_FALSE(graphic_->ActiveSelf());  // hidden on the release frame
    EXPECT_FALSE(stick_->IsDown());
  }
}

// A held touch places the graphic once; anything that moves it off the touch point since (a
// resized screen, other code moving or resizing its rects, a new radius) places it again.
TEST_F(TouchJoystickTest, AHeldTouchPlacesTheGraphicAgainWhenItsPlacementChanges) {
  struct Case {
    const char* name;
    // Run in the middle of a touch. The lambdas hold the fixture, not the rects, so each one
    // reaches the objects of the scene built last.
    std::function<void()> change;
  };
  const Case cases[] = {
      {"screen resized", [] { platform::Screen::SetSize(2160, 3840); }},
      {"root moved", [this] { root_->anchoredPosition += Vec2(50.0f, 0.0f); }},
      {"root anchors changed", [this] { root_->anchorMin = root_->anchorMax = Vec2(0.0f); }},
      {"ring resized", [this] { ring_->sizeDelta = Vec2(1.0f); }},
      {"radius changed", [this] { stick_->radius = 90.0f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the resize made by the first case, which would otherwise carry over into the later
    // ones.
    platform::Screen::SetSize(1080, 1920);
    Build(false);
    const Vec2 down{300.0f, 700.0f};
    Frame(down, false);
    Frame(down, true);
    // A second held frame lets the graphic settle, so the change hits one that is already placed.
    Frame(down, true);
    c.change();
    Frame(down + Vec2(20.0f, 0.0f), true);
    ExpectNear(ScreenPivot(*root_), down);
    ExpectNear(ring_->CanvasRect().size, Vec2(2.0f * stick_->radius));
  }
}

TEST_F(TouchJoystickTest, OnInputIsRaisedEveryFrameAndEasesBackAfterRelease) {
  Build(false, 0.2f);
  Frame({0.0f, 0.0f}, false);
  Frame({500.0f, 500.0f}, true);
  for (int frame = 0; frame < 60; ++frame) Frame({500.0f, 1000.0f}, true);
  EXPECT_NEAR(outputs_.back().y, 1.0f, 0.01f);
  for (int frame = 0; frame < 3; ++frame) Frame({500.0f, 1000.0f}, false);
  EXPECT_GT(outputs_.back().y, 0.5f);  // still easing
  for (int frame = 0; frame < 60; ++frame) Frame({500.0f, 1000.0f}, false);
  EXPECT_NEAR(outputs_.back().y, 0.0f, 0.01f);
  // One idle frame, one touch-down, 60 held, 3 easing and 60 more released frames: 125 calls, one
  // for each step.
  EXPECT_EQ(outputs_.size(), 2u + 60u + 3u + 60u);  // idle frames raise it too
}

TEST_F(TouchJoystickTest, DisablingResetsTouchAndOutputAtOnce) {
  Build(false, 0.5f);
  Frame({500.0f, 500.0f}, true);
  for (int frame = 0; frame < 30; ++frame) Frame({500.0f, 900.0f}, true);
  // Makes sure there is output to reset; the 400 pixel push aims at 0.8 and is still being
  // smoothed.
  ASSERT_GT(stick_->Vertical(), 0.3f);
  // No frame runs between the two calls or before the checks, so the reset has to happen in the
  // calls themselves and not in a later update.
  stick_->SetEnabled(false);
  stick_->SetEnabled(true);
  EXPECT_FALSE(stick_->IsDown());
  EXPECT_EQ(stick_->Vertical(), 0.0f);
  EXPECT_EQ(stick_->RawInput(), Vec2(0.0f));
  // The finger still down is not a new touch: the stick stays centred until the next press.
  Frame({500.0f, 900.0f}, true);
  EXPECT_EQ(stick_->RawInput(), Vec2(0.0f));
}

TEST_F(TouchJoystickTest, SetCameraOrientsTheOutputElseTheMainCamera) {
  Build(false);
  // Tagged before a second camera exists, so it stays clear which of the two is the main one.
  camera_->GetSceneObject().SetTag("MainCamera");
  platform::SceneObject& side = ActiveScene().CreateObject("side camera");
  side.AddComponent<platform::Camera>();
  side.GetTransform().SetEulerAngles({30.0f, 90.0f, 0.0f});  // facing +x, pitched down

  Frame({500.0f, 500.0f}, true);
  Frame({500.0f, 1000.0f}, true);
  ExpectNear(outputs_.back(), {0.0f, 1.0f});  // the main camera faces +z, level

  // Set while the finger is down: the next frame must already use it, without a new touch.
  stick_->camera = side.GetComponent<platform::Camera>();
  Frame({500.0f, 1000.0f}, true);
  // For a stick of (0, 1), x is sin 30 * sin 90 = 0.5 and y is cos 30 = 0.866.
  ExpectNear(outputs_.back(), {0.5f, 0.866f});

  // A destroyed camera falls back to the main one.
  ActiveScene().Destroy(side);
  Frame({500.0f, 1000.0f}, true);
  Frame({500.0f, 1000.0f}, true);
  ExpectNear(outputs_.back(), {0.0f, 1.0f});
}

TEST_F(TouchJoystickTest, OneCopyRegistersAndASecondRemovesItselfQuietly) {
  TouchJoystick* second = nullptr;
  platform::SceneObject* secondObject = nullptr;
  Build(false);
  // No frame has been stepped yet, so loading the scene alone must register the instance.
  EXPECT_EQ(TouchJoystick::Instance(), stick_);
  EXPECT_EQ(stick_->GuiLayers(), platform::Layers::GetMask({"UI"}));

  secondObject = &ActiveScene().CreateObject("second");
  second = &secondObject->AddComponent<TouchJoystick>();
  int secondOutputs = 0;
  // Counts calls to show that the extra copy gives no output before it is gone.
  second->onInput.AddListener([&](Vec2) { ++secondOutputs; });
  Frame({0.0f, 0.0f}, false);
  EXPECT_EQ(TouchJoystick::Instance(), stick_);
  EXPECT_FALSE(secondObject->IsAlive());
  EXPECT_EQ(secondOutputs, 0);
  EXPECT_TRUE(log_.Errors().empty());

  // The instance is cleared once the first copy is destroyed and a frame has passed; only then can
  // a new one take its place.
  ActiveScene().Destroy(stick_->GetSceneObject());
  Frame({0.0f, 0.0f}, false);
  EXPECT_EQ(TouchJoystick::Instance(), nullptr);
  TouchJoystick& third = ActiveScene().CreateObject("third").AddComponent<TouchJoystick>();
  EXPECT_EQ(TouchJoystick::Instance(), &third);
}

}  // namespace
}  // namespace framework

namespace framework {
namespace {

TEST_F(TouchJoystickTest, KeysAndAControllerDriveTheFullStickAndShowItsDirectionAtHome) {
  using platform::Key;
  struct Case {
    const char* name;
    std::vector<Key> keys;
    Vec2 padStick;
    Vec2 expected;  // camera facing +z, level: the stick comes out unturned
  };
  const float diagonal = std::sqrt(0.5f);
  // Inputs are added, then shortened to length 1 if longer: W and D give (1, 1), which becomes
  // (0.707, 0.707), and W with a full stick gives 2, cut to 1. Opposite keys add up to zero and
  // count as not steering.
  const std::vector<Case> cases = {
      {"D", {Key::D}, {0.0f, 0.0f}, {1.0f, 0.0f}},
      {"left arrow", {Key::Left}, {0.0f, 0.0f}, {-1.0f, 0.0f}},
      {"W and D together", {Key::W, Key::D}, {0.0f, 0.0f}, {diagonal, diagonal}},
      {"A and D cancel", {Key::A, Key::D}, {0.0f, 0.0f}, {0.0f, 0.0f}},
      {"S and the down arrow", {Key::S, Key::Down}, {0.0f, 0.0f}, {0.0f, -1.0f}},
      {"controller stick half right", {}, {0.5f, 0.0f}, {0.5f, 0.0f}},
      {"key and stick add up to at most full", {Key::W}, {0.0f, 1.0f}, {0.0f, 1.0f}},
  };
  // The canvas scale of 2 shortens a touch, never the keys.
  platform::Screen::SetSize(2160, 3840);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(true);
    for (Key key : c.keys) script_.SetKey(key, true);
    script_.SetStick(c.padStick);
    Frame({0.0f, 0.0f}, false);
    ExpectNear(stick_->RawInput(), c.expected);
    ExpectNear(outputs_.back(), c.expected);
    const bool steering = c.expected != Vec2(0.0f);
    EXPECT_EQ(graphic_->ActiveSelf(), steering);
    if (steering) {
      // The knob travels the full radius for a full key press even at canvas scale 2, where a
      // touch would be halved.
      ExpectNear(knob_->anchoredPosition, c.expected * stick_->radius);
      // Without a touch point the graphic sits at keyHome, a fraction of the screen size in each
      // axis.
      ExpectNear(ScreenPivot(*root_), {2160.0f * stick_->keyHome.x, 3840.0f * stick_->keyHome.y}, 0.5f);
    }
    // Letting go centres the stick and hides the graphic.
    for (Key key : c.keys) script_.SetKey(key, false);
    // Keys and stick are cleared because script_ survives the next Build and would steer the
    // following case.
    script_.SetStick({0.0f, 0.0f});
    Frame({0.0f, 0.0f}, false);
    ExpectNear(stick_->Delta(), {0.0f, 0.0f});
    EXPECT_FALSE(graphic_->ActiveSelf());
  }
}

TEST_F(TouchJoystickTest, ATouchInProgressOverridesTheKeys) {
  Build(false);
  script_.SetKey(platform::Key::D, true);
  const Vec2 down{400.0f, 300.0f};
  // D is already down, so a stick that still listened to the keys would read (1, 0) here.
  Frame(down, true);
  ExpectNear(stick_->RawInput(), {0.0f, 0.0f});  // the touch-down frame reads zero
  Frame(down + Vec2(0.0f, 250.0f), true);
  // 250 of 500 pixels gives 0.5 upward, and x stays 0: the key is left out, not added to the
  // touch.
  ExpectNear(stick_->RawInput(), {0.0f, 0.5f});
  // The graphic follows the finger's touch-down point, not the home position used for keys.
  ExpectNear(ScreenPivot(*root_), down, 0.5f);
  Frame(down + Vec2(0.0f, 250.0f), false);  // the finger lifts: the held key steers again
  ExpectNear(stick_->RawInput(), {1.0f, 0.0f});
}

}  // namespace
}  // namespace framework
