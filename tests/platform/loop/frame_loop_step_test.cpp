#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/scene/scene.h"
#include "support/scene_fixture.h"

namespace platform {
namespace {

// Records the step each physics step is given and the one Time reports meanwhile.
class StepProbe : public Component {
 public:
  void OnPhysicsStep() override {
    ++steps;
    reported = Time::DeltaTime();
  }
  int steps = 0;
  float reported = 0.0f;
};

class FrameLoopStepTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    LoadScene([this](Scene& scene) { probe = &scene.CreateObject("probe").AddComponent<StepProbe>(); });
  }
  StepProbe* probe = nullptr;
};

// The loop owns the step: it cuts frames by it, caps the steps per frame, and Time reports it.
TEST_F(FrameLoopStepTest, TheLoopsStepDrivesThePhysicsStepsAndTimeReportsIt) {
  struct Case {
    float frame;
    int expectedSteps;
  };
  const Case cases[] = {{0.05f, 1}, {0.1f, 2}, {0.01f, 0}, {1.0f, 3}};  // the last one is capped
  FrameLoop loop(scenes_, FrameLoopSettings{0.05f, 3});
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.05f);
  // Whatever Time was told, the loop steps by its own settings and publishes them again.
  Time::Mutable().fixedDeltaTime = 0.5f;
  for (const Case& c : cases) {
    const int before = probe->steps;
    loop.RunFrame(c.frame);
    EXPECT_EQ(probe->steps - before, c.expectedSteps) << "frame of " << c.frame << " s";
  }
  EXPECT_FLOAT_EQ(probe->reported, 0.05f);
}

}  // namespace
}  // namespace platform
