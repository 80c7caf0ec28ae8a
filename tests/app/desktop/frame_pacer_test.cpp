/*
 * Feeds FramePacer made-up clock times, so the tests never sleep. BeginFrame turns the time since
 * the last frame into a step, and WaitAfterFrame measures from the start of that same frame.
 */
#include <gtest/gtest.h>

#include "app/desktop/frame_pacer.h"

namespace app {
namespace {

TEST(FramePacerTest, StepsFollowTheClockUpToACapAndStartAtOneFrame) {
  FramePacer pacer;
  EXPECT_FLOAT_EQ(pacer.BeginFrame(10.0, 0), 1.0f / 60.0f);
  EXPECT_NEAR(pacer.BeginFrame(10.02, 60), 0.02f, 1e-6f);
  // The step is the clock difference even at a target of 30: the target rate does not stretch it.
  EXPECT_NEAR(pacer.BeginFrame(10.03, 30), 0.01f, 1e-6f);
  // The gap is 4.97 seconds and is cut to the cap.
  EXPECT_FLOAT_EQ(pacer.BeginFrame(15.0, 60), FramePacer::kMaxFrameStep) << "a stall is not replayed";
  EXPECT_FLOAT_EQ(pacer.BeginFrame(14.0, 60), 0.0f) << "a clock going back is no step";
}

TEST(FramePacerTest, UnfocusedOrMinimisedPausesAndTheTimeAwayIsNotCounted) {
  struct Case {
    const char* name;
    void (*leave)(FramePacer&);
    void (*come_back)(FramePacer&);
  };
  const Case cases[] = {
      {"focus", [](FramePacer& p) { p.SetFocused(false); }, [](FramePacer& p) { p.SetFocused(true); }},
      {"minimise", [](FramePacer& p) { p.SetMinimized(true); }, [](FramePacer& p) { p.SetMinimized(false); }},
  };
  for (const Case& c : cases) {
    FramePacer pacer;
    pacer.BeginFrame(1.0, 60);
    pacer.BeginFrame(1.016, 60);
    EXPECT_FALSE(pacer.Paused()) << c.name;
    c.leave(pacer);
    EXPECT_TRUE(pacer.Paused()) << c.name;
    c.come_back(pacer);
    EXPECT_FALSE(pacer.Paused()) << c.name;
    // The clock moved 0.184 seconds since the last frame, but the step is one frame. The next step
    // of 0.01 shows that timing restarted from 1.2.
    EXPECT_FLOAT_EQ(pacer.BeginFrame(1.2, 60), 1.0f / 60.0f) << c.name << ": the first frame back is one frame";
    EXPECT_NEAR(pacer.BeginFrame(1.21, 60), 0.01f, 1e-5f) << c.name;
  }
  // Focus and minimising are kept apart, so regaining one does not lift the pause while the other
  // still holds.
  FramePacer both;
  both.SetFocused(false);
  both.SetMinimized(true);
  both.SetFocused(true);
  EXPECT_TRUE(both.Paused()) << "still minimised";
}

TEST(FramePacerTest, WaitsOnlyForWhatIsLeftOfTheTargetFrame) {
  FramePacer pacer;
  EXPECT_EQ(pacer.WaitAfterFrame(0.0, 60), 0.0) << "nothing to wait for before the first frame";
  pacer.BeginFrame(2.0, 60);
  // A frame at 60 lasts 0.01667 seconds; 0.004 are used, so 0.01267 remain. Asking again does not
  // move the frame's start.
  EXPECT_NEAR(pacer.WaitAfterFrame(2.004, 60), 1.0 / 60.0 - 0.004, 1e-9);
  EXPECT_NEAR(pacer.WaitAfterFrame(2.004, 30), 1.0 / 30.0 - 0.004, 1e-9);
  EXPECT_NEAR(pacer.WaitAfterFrame(2.004, -1), 1.0 / 60.0 - 0.004, 1e-9) << "no target set: 60";
  EXPECT_EQ(pacer.WaitAfterFrame(2.05, 60), 0.0) << "a late frame does not wait";
}

}  // namespace
}  // namespace app
