/*
 * Feeds browser-style touch, mouse and key events to a WebInput and checks the RawInput that
 * Collect returns. Held state and position last from one Collect to the next, while the pressed
 * and released flags cover only the events since the previous call. Calling Collect is therefore
 * part of each scenario, since it uses up those flags. The tests also fix who owns the single
 * pointer when fingers and the mouse compete, and how everything is let go at once.
 */
#include "platform/input/web_input.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// A 390 × 844 CSS-pixel canvas drawn at twice the density.
class WebInputTest : public ::testing::Test {
 protected:
  // The ratio 780 / 390 gives a scale of 2, and 1688 / 844 gives the same for the height. Events
  // use CSS pixels from the top, results use drawable pixels from the bottom.
  void SetUp() override { input_.SetViewport(390.0, 844.0, 780, 1688); }
  WebInput input_;
};

TEST_F(WebInputTest, FirstFingerIsThePointerInDrawablePixelsFromTheBottomLeft) {
  input_.TouchStart(7, 100.0, 44.0);
  RawInput raw = input_.Collect();
  EXPECT_TRUE(raw.pointerHeld);
  EXPECT_TRUE(raw.pointerPressedSinceLatch);
  // 100 × 2 = 200 across; 44 from the top is (844 - 44) × 2 = 1600 from the bottom.
  EXPECT_FLOAT_EQ(raw.pointer.x, 200.0f);
  EXPECT_FLOAT_EQ(raw.pointer.y, 1688.0f - 88.0f);

  // A second finger neither moves nor lifts the pointer.
  input_.TouchStart(8, 300.0, 300.0);
  input_.TouchMove(8, 310.0, 310.0);
  input_.TouchEnd(8, 310.0, 310.0);
  raw = input_.Collect();
  EXPECT_TRUE(raw.pointerHeld);
  // The first Collect already used up finger 7's press, so a true here could only come from finger
  // 8.
  EXPECT_FALSE(raw.pointerPressedSinceLatch);
  EXPECT_FLOAT_EQ(raw.pointer.x, 200.0f);

  // Half way down the canvas: (844 - 422) × 2 = 844.
  input_.TouchMove(7, 150.0, 422.0);
  EXPECT_FLOAT_EQ(input_.Collect().pointer.y, 844.0f);
  input_.TouchEnd(7, 150.0, 422.0);
  raw = input_.Collect();
  EXPECT_FALSE(raw.pointerHeld);
  EXPECT_TRUE(raw.pointerReleasedSinceLatch);
  EXPECT_FALSE(input_.TouchActive());
}

TEST_F(WebInputTest, TapBetweenTwoLatchesStillCountsAsAPress) {
  input_.TouchStart(1, 10.0, 10.0);
  input_.TouchEnd(1, 10.0, 10.0);
  const RawInput raw = input_.Collect();
  // Only the flags keep a trace of a tap this short, because the held state is already false again
  // at the latch.
  EXPECT_FALSE(raw.pointerHeld);
  EXPECT_TRUE(raw.pointerPressedSinceLatch);
  EXPECT_TRUE(raw.pointerReleasedSinceLatch);
  EXPECT_FALSE(input_.Collect().pointerPressedSinceLatch);
}

TEST_F(WebInputTest, LeftMouseButtonIsThePointerUnlessAFingerHoldsIt) {
  input_.MouseDown(2, 50.0, 50.0);  // the right button is not the pointer
  EXPECT_FALSE(input_.Collect().pointerHeld);
  input_.MouseDown(0, 50.0, 50.0);
  input_.TouchStart(3, 200.0, 200.0);  // the held mouse keeps the pointer
  input_.MouseMove(60.0, 50.0);
  RawInput raw = input_.Collect();
  EXPECT_TRUE(raw.pointerHeld);
  // The mouse's 60 × 2; finger 3 would have given 400.
  EXPECT_FLOAT_EQ(raw.pointer.x, 120.0f);
  input_.MouseUp(0, 60.0, 50.0);
  // Finger 3 is still down, yet it does not inherit the pointer when the mouse lets go: a contact
  // refused at its start stays refused.
  EXPECT_FALSE(input_.Collect().pointerHeld);

  input_.TouchStart(4, 20.0, 20.0);
  input_.MouseDown(0, 300.0, 300.0);  // and a finger keeps it from the mouse
  input_.MouseMove(300.0, 300.0);
  input_.MouseUp(0, 300.0, 300.0);
  raw = input_.Collect();
  EXPECT_TRUE(raw.pointerHeld);
  // Finger 4's 20 × 2, so neither the mouse's press, its move nor its release got through.
  EXPECT_FLOAT_EQ(raw.pointer.x, 40.0f);
}

TEST_F(WebInputTest, KeysByPositionCodeWithRepeatsNotCountedAsPresses) {
  struct Case {
    const char* code;
    Key key;
  };
  const Case cases[] = {{"KeyW", Key::W},         {"KeyA", Key::A},          {"KeyS", Key::S},
                        {"KeyD", Key::D},         {"ArrowUp", Key::Up},      {"ArrowLeft", Key::Left},
                        {"Space", Key::Space},    {"ShiftLeft", Key::LeftShift}, {"KeyR", Key::R},
                        {"Escape", Key::Escape},  {"Enter", Key::Return}};
  for (const Case& c : cases) {
    const auto index = static_cast<size_t>(c.key);
    // The result tells whether the code is mapped to a key. The last argument marks an
    // auto-repeat, which leaves the key held but sets no new press.
    EXPECT_TRUE(input_.KeyChange(c.code, true, false)) << c.code;
    RawInput raw = input_.Collect();
    EXPECT_TRUE(raw.keysHeld[index] && raw.keysPressedSinceLatch[index]) << c.code;
    input_.KeyChange(c.code, true, true);
    raw = input_.Collect();
    EXPECT_TRUE(raw.keysHeld[index] && !raw.keysPressedSinceLatch[index]) << c.code;
    input_.KeyChange(c.code, false, false);
    EXPECT_FALSE(input_.Collect().keysHeld[index]) << c.code;
  }
  // Unmapped codes return false; of the two shift keys only the left one is mapped.
  EXPECT_FALSE(input_.KeyChange("KeyQ", true, false));
  EXPECT_FALSE(input_.KeyChange("ShiftRight", true, false));
}

TEST_F(WebInputTest, ReleaseAllLetsGoOfPointerAndKeys) {
  input_.TouchStart(1, 10.0, 10.0);
  input_.KeyChange("KeyD", true, false);
  // Puts the presses in an earlier latch, so the next Collect shows a release without a press.
  input_.Collect();
  input_.ReleaseAll();
  const RawInput raw = input_.Collect();
  EXPECT_FALSE(raw.pointerHeld);
  EXPECT_TRUE(raw.pointerReleasedSinceLatch);
  EXPECT_FALSE(raw.keysHeld[static_cast<size_t>(Key::D)]);
  // The lifted finger's late end changes nothing, and a new finger takes the pointer again.
  input_.TouchEnd(1, 10.0, 10.0);
  EXPECT_FALSE(input_.Collect().pointerReleasedSinceLatch);
  input_.TouchStart(2, 5.0, 5.0);
  EXPECT_TRUE(input_.Collect().pointerPressedSinceLatch);
}

}  // namespace
}  // namespace platform
