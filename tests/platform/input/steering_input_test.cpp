// Steering through the input service without a pointer: the keys' direction, the controller's
// stick, and the controller's south button as a tap of the primary pointer.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/input.h"
#include "support/scripted_input_fixture.h"

namespace platform {
namespace {

using SteeringInputTest = ScriptedInputFixture;

// Each case scripts one frame, latches it and reads the key direction and the combined steer axis.
// The two are checked apart because the key direction ignores the stick, while the steer axis adds
// both together and limits the sum.
TEST_F(SteeringInputTest, KeysAndTheStickGiveOneSteeringDirectionAtMostOneLong) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    Vec2 stick;
    Vec2 keyDirection;
    Vec2 steer;
  };
  // One over the square root of two: S with A points to (-1, -1), which is scaled back to a length
  // of 1.
  const float d = 0.70710678f;
  // Keys and stick are summed before the limit: D with (-0.5, 0) gives (0.5, 0), while D with (1,
  // 0) gives (2, 0), cut to (1, 0).
  const std::vector<Case> cases = {
      {"nothing", {}, {0, 0}, {0, 0}, {0, 0}},
      {"W", {Key::W}, {0, 0}, {0, 1}, {0, 1}},
      {"up arrow", {Key::Up}, {0, 0}, {0, 1}, {0, 1}},
      {"S and A", {Key::S, Key::A}, {0, 0}, {-d, -d}, {-d, -d}},
      {"right arrow and D count once", {Key::Right, Key::D}, {0, 0}, {1, 0}, {1, 0}},
      {"left and right cancel", {Key::Left, Key::D}, {0, 0}, {0, 0}, {0, 0}},
      {"stick alone", {}, {0.3f, -0.4f}, {0, 0}, {0.3f, -0.4f}},
      {"key against the stick", {Key::D}, {-0.5f, 0.0f}, {1, 0}, {0.5f, 0.0f}},
      {"key with the stick is clamped", {Key::D}, {1.0f, 0.0f}, {1, 0}, {1, 0}},
  };
  for (const Case& c : cases) {
    // A new frame per case, so keys held in the case before are not carried over.
    ScriptedInput::Frame frame;
    for (Key key : c.keys) frame.keysHeld[static_cast<size_t>(key)] = true;
    frame.stick = c.stick;
    script_.Queue(frame);
    Input::Latch();
    EXPECT_NEAR(Input::KeyDirection().x, c.keyDirection.x, 1e-5f) << c.name;
    EXPECT_NEAR(Input::KeyDirection().y, c.keyDirection.y, 1e-5f) << c.name;
    EXPECT_NEAR(Input::SteerAxis().x, c.steer.x, 1e-5f) << c.name;
    EXPECT_NEAR(Input::SteerAxis().y, c.steer.y, 1e-5f) << c.name;
    EXPECT_LE(glm::length(Input::SteerAxis()), 1.0f + 1e-5f) << c.name;
  }
}

TEST_F(SteeringInputTest, TheControllersSouthButtonTapsThePointerOncePerPress) {
  script_.SetPointer({300.0f, 400.0f}, false);
  script_.SetKey(Key::PadSouth, true);
  Input::Latch();
  EXPECT_TRUE(Input::PointerDown());
  // Down and up arrive in the same latch and held stays false, so the tap is complete before the
  // button is let go.
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_EQ(Input::PointerPosition(), Vec2(300.0f, 400.0f));
  Input::Latch();  // still held: no second tap
  EXPECT_FALSE(Input::PointerDown());
  EXPECT_FALSE(Input::PointerUp());
  script_.SetKey(Key::PadSouth, false);
  Input::Latch();
  EXPECT_FALSE(Input::PointerDown());
}

TEST_F(SteeringInputTest, TheSouthButtonDoesNotCutAHeldTouchShort) {
  // The touch gets a latch of its own first, which uses up its press; otherwise PointerDown below
  // would be true because of the finger.
  script_.SetPointer({300.0f, 400.0f}, true);
  Input::Latch();
  script_.SetKey(Key::PadSouth, true);
  Input::Latch();
  EXPECT_FALSE(Input::PointerDown());
  EXPECT_FALSE(Input::PointerUp());
  EXPECT_TRUE(Input::PointerHeld());
}

}  // namespace
}  // namespace platform
