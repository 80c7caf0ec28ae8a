/*
 * Drives Input from a script in place of a device and checks what it reports frame by frame. A
 * test queues frames or changes the state on script_, calls Input::Latch to begin a frame, and
 * then reads the pointer, keys or named buttons. Presses and releases are visible for one latch
 * only, so the order of change, latch and query matters.
 */
#include "platform/input/scripted_input.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "support/scripted_input_fixture.h"

namespace platform {
namespace {

class ScriptedInputTest : public ScriptedInputFixture {
 protected:
  // Groups the three flags so that a frame is compared as a whole, in the order down, held, up.
  struct Seen {
    bool down, held, up;
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  static Seen Pointer() { return {Input::PointerDown(), Input::PointerHeld(), Input::PointerUp()}; }
  static ScriptedInput::Frame Held(bool held, Vec2 at = Vec2(0.0f)) {
    ScriptedInput::Frame frame;
    frame.pointer = at;
    frame.pointerHeld = held;
    return frame;
  }
};

TEST_F(ScriptedInputTest, QueuedFramesGivePressedHeldAndReleasedPerFrame) {
  script_.Queue(Held(true, {10, 20}));
  script_.Queue(Held(true, {30, 40}));
  script_.Queue(Held(true, {30, 40}));
  script_.Queue(Held(false, {30, 40}));
  const Seen expected[] = {{true, true, false}, {false, true, false}, {false, true, false},
                           {false, false, true}, {false, false, false}};
  // Four frames are queued but five are checked: the last latch finds the queue empty, so the
  // pointer stays at 30, 40 and the release is not reported again.
  const Vec2 positions[] = {{10, 20}, {30, 40}, {30, 40}, {30, 40}, {30, 40}};
  for (size_t frame = 0; frame < std::size(expected); ++frame) {
    Input::Latch();
    EXPECT_EQ(Pointer(), expected[frame]) << "frame " << frame;
    EXPECT_EQ(Input::PointerPosition(), positions[frame]) << "frame " << frame;
    EXPECT_EQ(Input::GetMouseButtonDown(0), expected[frame].down);
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
  }
  EXPECT_EQ(script_.QueuedFrames(), 0u);
}

TEST_F(ScriptedInputTest, ImmediateStateAndTapsBetweenFrames) {
  script_.SetPointer({5, 5}, true);
  Input::Latch();
  EXPECT_EQ(Pointer(), (Seen{true, true, false}));
  Input::Latch();
  EXPECT_EQ(Pointer(), (Seen{false, true, false}));
  script_.SetPointer({5, 5}, false);
  Input::Latch();
  EXPECT_EQ(Pointer(), (Seen{false, false, true}));

  // A tap presses and releases between two frames: the next frame sees both, and only it.
  script_.Tap({7, 8});
  Input::Latch();
  // Held stays false for a tap, so code that watches only held would miss it.
  EXPECT_EQ(Pointer(), (Seen{true, false, true}));
  EXPECT_EQ(Input::PointerPosition(), Vec2(7, 8));
  Input::Latch();
  EXPECT_EQ(Pointer(), (Seen{false, false, false}));
}

TEST_F(ScriptedInputTest, KeysAndNamedButtonsFollowTheScript) {
  script_.SetKey(Key::Space, true);
  Input::Latch();
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButton("Run"));
  Input::Latch();
  EXPECT_FALSE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::Space));
  script_.SetKey(Key::Space, false);
  Input::Latch();
  EXPECT_FALSE(Input::GetKey(Key::Space));

  ScriptedInput::Frame run;
  // keysHeld is indexed by the value of Key. R drives the "Run" button as Space drives "Jump", and
  // an unknown button name reads as not pressed.
  run.keysHeld[static_cast<size_t>(Key::R)] = true;
  script_.Queue(run);
  Input::Latch();
  EXPECT_TRUE(Input::GetButtonDown("Run"));
  EXPECT_FALSE(Input::GetButton("NoSuchButton"));
}

}  // namespace
}  // namespace platform
