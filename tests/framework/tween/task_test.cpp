/*
 * Drives Task through whole frames and checks when its routine is advanced and which events it
 * fires. Counter and Fails are the routines under test and count their advances in a variable of
 * the test, while Record turns a task's events into journal lines, so that their order can be
 * compared. Task::Create takes the routine, whether to start it, and a start delay. The later
 * tests look at what keeps a task going: its own run, and a host in the scene whose end stops the
 * task silently.
 */
#include "framework/tween/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/foundation/static_routine_host.h"
#include "framework/foundation/time_manager.h"
#include "framework/tween/task_manager.h"
#include "platform/core/time.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "support/scene_fixture.h"

namespace framework::Tween {
namespace {

using platform::Routine;
using platform::Wait;

// Advances `steps` times, one physics step apart, counting each advance; records its own end.
Routine Counter(int& advances, int steps, std::vector<std::string>* journal = nullptr) {
  // Yields steps − 1 times: with 3 there are two yields and the third advance runs through to the
  // end, while with 1 the routine ends on its first advance. `advances` is held by reference, so
  // it must outlive the routine.
  for (int i = 1; i < steps; ++i) {
    ++advances;
    co_yield Wait::NextPhysicsStep();
  }
  ++advances;
  if (journal) journal->push_back("routine end");
}

// The co_yield after the throw is never reached, but it makes this function a coroutine, so the
// exception comes from the first advance and not from the call that builds the routine.
Routine Fails(int& advances) {
  ++advances;
  throw std::runtime_error("broken routine");
  co_yield Wait::NextFrame();
}

class TaskTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    LoadScene([](platform::Scene&) {});
    SetSteps(0.02f, 0.02f);  // one physics step per frame
  }

  // Logs the task's events into `journal`.
  void Record(Task& task) {
    task.OnComplete.AddListener([this] { journal.push_back("complete"); });
    task.Finished.AddListener([this](bool manual) {
      journal.push_back(manual ? "finished manual" : "finished");
    });
  }

  std::vector<std::string> journal;
};

TEST_F(TaskTest, EarliestEndIsOneFrameAfterConstruction) {
  struct Case {
    const char* name;
    bool withRoutine;
  };
  for (const Case& c : {Case{"routine ending at its first step", true}, Case{"no routine", false}}) {
    SCOPED_TRACE(c.name);
    journal.clear();
    int advances = 0;
    // An empty routine goes through the same one-frame wait, so listeners added right after Create
    // still hear both events.
    std::shared_ptr<Task> task =
        c.withRoutine ? Task::Create(Counter(advances, 1)) : Task::Create(Routine(), true, 0.0f);
    Record(*task);  // added after construction, in the same frame
    EXPECT_EQ(advances, 0) << "the routine is not advanced inside construction";
    EXPECT_TRUE(task->Running());
    StepFrames(1);
    EXPECT_EQ(advances, c.withRoutine ? 1 : 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"complete", "finished"}));
    EXPECT_FALSE(task->Running());
  }
}

// Creates one task from its first frame tick and notes the frame of each advance.
class TaskStarter : public platform::Component {
 public:
  void OnFrame() override {
    // The held handle is the guard: once it is set, later ticks return here, so no second task is
    // created.
    if (task) return;
    startFrame = platform::Time::FrameCount();
    task = Task::Create(Counter(advances, 1));
  }
  std::shared_ptr<Task> task;
  int advances = 0;
  int64_t startFrame = -1;
};

TEST_F(TaskTest, ATaskCreatedInAFrameTickIsFirstAdvancedInTheNextFrame) {
  TaskStarter& starter = ActiveScene().CreateObject("starter").AddComponent<TaskStarter>();
  StepFrames(1);
  ASSERT_NE(starter.task, nullptr);
  EXPECT_EQ(starter.advances, 0) << "the frame's routine pass comes after its ticks";
  StepFrames(1);
  EXPECT_EQ(starter.advances, 1);
  EXPECT_FALSE(starter.task->Running());
}

TEST_F(TaskTest, EventsFollowTheRoutinesEndOrAStop) {
  struct Case {
    const char* name;
    bool stop;
    std::vector<std::string> expected;
  };
  // OnComplete fires for a stop too; only the bool passed to Finished tells the two ends apart.
  // The stopped case lacks "routine end" because Counter never reaches its last line.
  const Case cases[] = {
      {"runs out", false, {"routine end", "complete 1", "complete 2", "finished"}},
      {"stopped", true, {"complete 1", "complete 2", "finished manual"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    int advances = 0;
    auto task = Task::Create(Counter(advances, 3, &journal));
    task->OnComplete.AddListener([this] { journal.push_back("complete 1"); });
    task->OnComplete.AddListener([this] { journal.push_back("complete 2"); });
    task->Finished.AddListener([this](bool manual) {
      journal.push_back(manual ? "finished manual" : "finished");
    });
    StepFrames(1);
    if (c.stop) task->Stop();
    EXPECT_EQ(task->Running(), !c.stop);
    StepFrames(5);
    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(advances, c.stop ? 1 : 3) << "a stopped routine is abandoned where it stood";
  }
}

TEST_F(TaskTest, PauseFreezesTheRoutineAndStopEndsAPausedTask) {
  int advances = 0;
  auto task = Task::Create(Counter(advances, 10));
  Record(*task);
  StepFrames(3);
  EXPECT_EQ(advances, 3);
  task->Pause();
  EXPECT_TRUE(task->Paused());
  EXPECT_TRUE(task->Running());
  // Three of ten steps are done, so 20 frames would be enough to finish the routine if the pause
  // did not hold it.
  StepFrames(20);
  EXPECT_EQ(advances, 3) << "paused: not advanced";
  task->Unpause();
  StepFrames(3);
  EXPECT_EQ(advances, 6);

  task->Pause();
  task->Stop();
  StepFrames(1);
  EXPECT_EQ(advances, 6);
  EXPECT_EQ(journal, (std::vector<std::string>{"complete", "finished manual"}));
  EXPECT_TRUE(task->Paused()) << "the flag reads as set even when not running";
}

TEST_F(TaskTest, AStoppedTaskThatIsStartedAgainReportsAManualEnd) {
  struct Case {
    const char* name;
    float delay;  // the stop lands before a start that is still pending
  };
  // The −1 is this test's own mark for a task created with auto start off; it is never passed to
  // Create as a delay.
  for (const Case& c : {Case{"started by hand", -1.0f}, Case{"pending delayed start", 0.1f}}) {
    SCOPED_TRACE(c.name);
    journal.clear();
    int advances = 0;
    auto task = c.delay < 0.0f ? Task::Create(Counter(advances, 2), false)
                               : Task::Create(Counter(advances, 2), true, c.delay);
    Record(*task);
    // A stop before the start neither fires events nor cancels the start; it only makes the later
    // end count as manual. If it fired events itself, the journal would hold two pairs.
    task->Stop();
    EXPECT_FALSE(task->Running());
    if (c.delay < 0.0f) task->Start();
    // Enough for the longer case, which needs six frames of delay and two for the advances.
    StepFrames(20);
    EXPECT_EQ(advances, 2) << "the routine runs to its end";
    EXPECT_EQ(journal, (std::vector<std::string>{"complete", "finished manual"}));
  }
}

TEST_F(TaskTest, DelayedStartWaitsOutThePhysicsTime) {
  int advances = 0;
  // With a single step, start and end are one frame apart: Running turns true after the sixth
  // frame and false after the seventh.
  auto task = Task::Create(Counter(advances, 1), true, 0.1f);
  EXPECT_FALSE(task->Running());
  // Five 0.02 steps fall just short of 0.1 in single precision: the wait ends after the sixth.
  StepFrames(5);
  EXPECT_FALSE(task->Running());
  EXPECT_EQ(advances, 0);
  StepFrames(1);
  EXPECT_TRUE(task->Running());
  EXPECT_EQ(advances, 0) << "not touched in the frame in which it starts";
  StepFrames(1);
  EXPECT_EQ(advances, 1);
  EXPECT_FALSE(task->Running());
}

TEST_F(TaskTest, AFailureEndsTheDriverWithoutAnyEvent) {
  int advances = 0;
  auto task = Task::Create(Fails(advances));
  Record(*task);
  // More frames than the failure needs, to show that the routine is not advanced again and the
  // error is not logged twice.
  StepFrames(3);
  EXPECT_EQ(advances, 1);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(task->Running()) << "the flag stays as it stood";
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_NE(log_.Errors()[0].find("broken routine"), std::string::npos);
}

TEST_F(TaskTest, AFailingCompletionCallbackSkipsTheRestOfTheEvents) {
  int advances = 0;
  auto task = Task::Create(Counter(advances, 1));
  // Added before Record's listeners, so it runs first: the exception leaves the list there, and
  // neither "complete" nor Finished follows.
  task->OnComplete.AddListener([] { throw std::runtime_error("bad listener"); });
  Record(*task);
  StepFrames(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(log_.Errors().size(), 1u);
}

TEST_F(TaskTest, ADroppedHandleStillRunsToItsEndAndIsThenReleased) {
  int advances = 0;
  bool completed = false;
  std::weak_ptr<Task> watch;
  {
    auto task = Task::Create(Counter(advances, 3));
    // Captures only the bool. A captured shared_ptr would make the task own itself through its
    // listener, and `watch` would not expire.
    task->OnComplete.AddListener([&completed] { completed = true; });
    watch = task;
  }
  EXPECT_FALSE(watch.expired()) << "the run keeps its task alive";
  StepFrames(5);
  EXPECT_TRUE(completed);
  EXPECT_TRUE(watch.expired()) << "nothing keeps a finished, dropped task";
}

TEST_F(TaskTest, OneHostPerSceneAndTasksOfAnEndedSceneNeverFinish) {
  int advances = 0;
  // A hundred steps keep this task unfinished at the reload, so the empty journal below comes from
  // the end of the scene.
  auto first = Task::Create(Counter(advances, 100));
  Record(*first);
  TaskManager* host = TaskManager::Registered();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->Name(), "TaskManager");
  const size_t objects = ActiveScene().ObjectCount();
  auto second = Task::Create(Counter(advances, 1));
  EXPECT_EQ(TaskManager::Registered(), host);
  EXPECT_EQ(ActiveScene().ObjectCount(), objects);

  // Taken before the reload, because the raw `host` must not be used after it; the Ref reads as
  // false once its target is gone.
  const platform::Ref<TaskManager> oldHost(host);
  scenes_.ReloadActive();
  StepFrames(3);
  EXPECT_FALSE(oldHost);
  EXPECT_TRUE(journal.empty()) << "the driver ended with its scene";
  auto third = Task::Create(Counter(advances, 1));
  const platform::Ref<TaskManager> newHost(TaskManager::Registered());
  ASSERT_TRUE(newHost);
  EXPECT_EQ(newHost->Name(), "TaskManager");
  EXPECT_EQ(&newHost->GetScene(), &ActiveScene());
}


// A component that waits on a timed wait of the static host, then notes (outside itself, since
// it may be gone by then) that it went on.
class Waiter : public platform::Component {
 public:
  const char* TypeName() const override { return "Waiter"; }
  // `resumed` must outlive the wait, as the routine keeps its address.
  void WaitOn(float seconds, bool& resumed) { StartRoutine(WaitThenNote(seconds, &resumed)); }

 private:
  // Static, so the coroutine frame holds copies of the two arguments and no pointer to the
  // component.
  static Routine WaitThenNote(float seconds, bool* resumed) {
    co_yield Wait::For(TimeManager::Wait(seconds));
    *resumed = true;
  }
};

// Ending the host, with its scene or alone, ends the routines on it without resuming anything:
// a routine waiting on a timed wait does not go on, and a task still in its start delay is not
// started (it leaves Created only by Start or by its delayed start).
TEST_F(TaskTest, EndingTheHostStopsItsRoutinesWithoutResumingThem) {
  struct Case {
    const char* name;
    bool reload;  // else only the host's object is destroyed
  };
  const Case cases[] = {{"scene reload", true}, {"host destroyed", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadScene([](platform::Scene&) {});
    int advances = 0;
    auto task = Task::Create(Counter(advances, 1), true, 1.0f);
    Record(*task);
    Waiter& waiter = ActiveScene().CreateObject("waiter").AddComponent<Waiter>();
    StepFrames(1);
    bool resumed = false;
    waiter.WaitOn(1.0f, resumed);
    // With the frame above this makes three, or 0.06 seconds, so both one-second waits must still
    // be pending when the asserts below run.
    StepFrames(2);
    ASSERT_FALSE(task->Running());
    ASSERT_FALSE(resumed);

    if (c.reload) {
      scenes_.ReloadActive();
    } else {
      // Here the scene and the waiter live on, so the waiter could still go on; it stays suspended
      // because the host of its wait is gone.
      ActiveScene().Destroy(StaticRoutineHost::Registered()->GetSceneObject());
    }
    StepFrames(80);  // well past both delays
    EXPECT_FALSE(task->Running()) << "a task in its start delay is not started";
    EXPECT_EQ(advances, 0);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(resumed) << "the waiter is not resumed";
    journal.clear();
  }
}

}  // namespace
}  // namespace framework::Tween
