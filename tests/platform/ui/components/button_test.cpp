/*
 * Drives one Button frame by frame with scripted pointer and key states and counts the clicks it
 * reports. The fixture puts the button on a canvas and adds a listener that raises a counter; each
 * test walks a table of cases, setting the script and then running a frame so that the button sees
 * every state in turn. All cases in a table share the same button, so each one resets the counter
 * and starts with a frame in which the pointer is up.
 */
#include "platform/ui/components/button.h"

#include <gtest/gtest.h>

#include "platform/core/scoped_engine_context.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/scene.h"
#include "platform/ui/components/canvas.h"
#include "platform/ui/components/rect_transform.h"

namespace platform {
namespace {

// A 200 x 100 button in the middle of a 1080 x 1920 screen.
class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    Input::SetBackend(&script_);
    scene_.MakeActive();
    SceneObject& canvas = scene_.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& object = scene_.CreateObject("button", &canvas.GetTransform());
    // Centred, the button covers x 440 to 640 and y 910 to 1010, so kInside is its exact middle
    // and kOutside is well clear of it.
    object.AddComponent<RectTransform>().sizeDelta = Vec2(200.0f, 100.0f);
    button_ = &object.AddComponent<Button>();
    button_->onClick.AddListener([this] { ++clicks_; });
  }
  // Latches the scripted input before the button looks at it. A change to the script needs a call
  // of its own here, or the button would miss the state between two changes.
  void Frame() {
    Input::Latch();
    button_->OnFrame();
  }

  const Vec2 kInside{540.0f, 960.0f};
  const Vec2 kOutside{100.0f, 100.0f};
  ScopedEngineContext context_;  // first: the scene and its objects belong to it
  ScriptedInput script_;
  Scene scene_;
  Button* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(ButtonTest, ADefaultButtonIsPressedByReturnOrTheSouthButtonOncePerPress) {
  struct Case {
    const char* name;
    bool defaultButton;
    Key key;
    Vec2 pointer;
    int clicks;
  };
  // With the pointer over a default button the south button could count both as the default press
  // and as a tap, so that case expects 1 rather than 2.
  const Case cases[] = {
      {"Return on the default button", true, Key::Return, kOutside, 1},
      {"south button, pointer elsewhere", true, Key::PadSouth, kOutside, 1},
      {"south button, pointer over it: one click", true, Key::PadSouth, kInside, 1},
      {"Return on another button", false, Key::Return, kOutside, 0},
      {"south button over a plain button taps it", false, Key::PadSouth, kInside, 1},
      {"south button beside a plain button", false, Key::PadSouth, kOutside, 0},
  };
  for (const Case& c : cases) {
    clicks_ = 0;
    button_->defaultButton = c.defaultButton;
    script_.SetPointer(c.pointer, false);
    Frame();
    script_.SetKey(c.key, true);
    Frame();
    Frame();  // held: no second press
    script_.SetKey(c.key, false);
    // The count is read only after this release frame, so a click given at the press and one given
    // at the release are both included.
    Frame();
    EXPECT_EQ(clicks_, c.clicks) << c.name;
  }
}

// The pointer is looked for where the button is at the press and at the release, wherever it was
// in between.
TEST_F(ButtonTest, ClicksOnAPressAndReleaseBothInsideWhereverTheButtonIsThen) {
  struct Case {
    const char* name;
    Vec2 press;
    Vec2 release;
    Vec2 moveBeforeRelease;  // the button's anchored position once pressed
    int clicks;
  };
  const Case cases[] = {
      {"press and release inside", kInside, kInside, {0, 0}, 1},
      {"released outside", kInside, kOutside, {0, 0}, 0},
      {"pressed outside", kOutside, kInside, {0, 0}, 0},
      {"the button moved away before the release", kInside, kInside, {0, 400}, 0},
      {"the button moved under the release", kInside, kInside + Vec2(0, 400), {0, 400}, 1},
  };
  RectTransform& rect = *button_->GetComponent<RectTransform>();
  for (const Case& c : cases) {
    clicks_ = 0;
    rect.anchoredPosition = Vec2(0.0f);
    script_.SetPointer(c.press, false);
    Frame();
    script_.SetPointer(c.press, true);
    Frame();
    Frame();  // held
    // Moved while the pointer is still down. At an offset of 400 the button covers y 1310 to 1410:
    // a release at 960 misses it, one at 1360 hits its middle.
    rect.anchoredPosition = c.moveBeforeRelease;
    script_.SetPointer(c.release, true);
    Frame();
    script_.SetPointer(c.release, false);
    Frame();
    EXPECT_EQ(clicks_, c.clicks) << c.name;
  }
}

}  // namespace
}  // namespace platform
