#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scoped_engine_context.h"
#include "platform/loop/frame_loop.h"
#include "platform/loop/scene_manager.h"

namespace testing_support {

// A fresh engine context, a scene list with one scene built by the test, a frame loop with a
// fixed frame step and physics step, and a log capture. Shared by every scene-level test.
class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override { platform::Random::Shared().Seed(12345); }

  // Registers `builder` as scene 0, loads it and makes it active.
  void LoadScene(std::function<void(platform::Scene&)> builder) {
    if (scenes_.SceneCount() == 0) scenes_.AddScene("Test", [this](platform::Scene& scene) {
      builder_(scene);
    });
    builder_ = std::move(builder);
    scenes_.LoadNow(0);
  }

  platform::Scene& ActiveScene() { return *scenes_.ActiveScene(); }

  void SetSteps(float frameStep, float physicsStep) {
    frameStep_ = frameStep;
    loop_ = std::make_unique<platform::FrameLoop>(
        scenes_, platform::FrameLoopSettings{physicsStep, 64});
  }

  void StepFrames(int count) { Loop().RunFrames(count, frameStep_); }
  void StepSeconds(float seconds) { Loop().RunSeconds(seconds, frameStep_); }

  platform::FrameLoop& Loop() {
    if (!loop_) SetSteps(frameStep_, 0.02f);
    return *loop_;
  }

  // First, so everything the test makes belongs to it and is gone before it ends.
  platform::ScopedEngineContext context_;
  platform::SceneManager scenes_;
  platform::LogCapture log_;
  float frameStep_ = 1.0f / 60.0f;

 private:
  std::function<void(platform::Scene&)> builder_;
  std::unique_ptr<platform::FrameLoop> loop_;
};

}  // namespace testing_support
