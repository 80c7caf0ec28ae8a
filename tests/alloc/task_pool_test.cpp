// Tween tasks are made from the ones that ended: once warmed up, starting and finishing them
// allocates nothing, and a task made from an old one starts as fresh as a new one.
#include <gtest/gtest.h>

#include "allocation_counter.h"
#include "framework/tween/task.h"
#include "platform/loop/frame_loop.h"
#include "platform/loop/scene_manager.h"
#include "platform/scene/scene.h"

namespace {

using framework::Tween::Task;

platform::Routine TwoFrames() {
  co_yield platform::Wait::NextFrame();
  co_yield platform::Wait::NextFrame();
}

class TaskPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes_.AddScene("tasks", [](platform::Scene&) {});
    scenes_.LoadNow(0);
    loop_ = std::make_unique<platform::FrameLoop>(scenes_);
  }
  void RunFrames(int count) { loop_->RunFrames(count, 1.0f / 60.0f); }

  platform::SceneManager scenes_;
  std::unique_ptr<platform::FrameLoop> loop_;
};

TEST_F(TaskPoolTest, TasksThatComeAndGoAllocateNothingOnceWarm) {
  const auto playSome = [this] {
    int completed = 0;
    for (int i = 0; i < 4; ++i) {
      Task::Create(TwoFrames())->OnComplete.AddListener([&completed] { ++completed; });
    }
    RunFrames(4);
    return completed;
  };
  ASSERT_EQ(playSome(), 4);  // warm-up: the tasks, their routines and lists are made
  alloc_test::AllocationCounter::SetTracing(true);
  alloc_test::AllocationWindow window;
  const int completed = playSome();
  const size_t allocations = window.Allocations();
  alloc_test::AllocationCounter::SetTracing(false);
  EXPECT_EQ(completed, 4) << "recycled tasks run and end as new ones do";
  EXPECT_EQ(allocations, 0u);
}

TEST_F(TaskPoolTest, ATaskMadeFromAStoppedOneStartsFresh) {
  int oldEnds = 0;
  {
    auto stopped = Task::Create(TwoFrames());
    stopped->OnComplete.AddListener([&oldEnds] { ++oldEnds; });
    stopped->Pause();
    stopped->Stop();
  }
  RunFrames(3);
  ASSERT_EQ(oldEnds, 1);
  bool manual = true;
  auto fresh = Task::Create(TwoFrames(), false);
  fresh->Finished.AddListener([&manual](bool byStop) { manual = byStop; });
  EXPECT_FALSE(fresh->Running());
  EXPECT_FALSE(fresh->Paused());
  fresh->Start();
  RunFrames(4);
  EXPECT_FALSE(manual) << "it ran out, and was never stopped";
  EXPECT_EQ(oldEnds, 1) << "the old task's listeners are gone";
}

}  // namespace
