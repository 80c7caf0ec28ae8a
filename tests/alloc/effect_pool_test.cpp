// Effects are switched off when their time is up and shown again for the next burst of the same
// template, without allocating; headless scenes show none.
#include "game/presentation/effect_pool.h"

#include <gtest/gtest.h>

#include "allocation_counter.h"
#include "platform/loop/frame_loop.h"
#include "platform/loop/scene_manager.h"
#include "platform/render/components/particle_effect.h"
#include "platform/scene/scene.h"

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec3;

// The colour marks which template a copy was built from, and lets a test see whether a reused copy
// was set back to it.
class BurstTemplate : public platform::SceneTemplate {
 public:
  explicit BurstTemplate(Color color) : color_(color) {}
  SceneObject& Build(platform::Scene& scene, platform::Transform* parent) const override {
    SceneObject& object = scene.CreateObject("burst", parent);
    object.AddComponent<platform::ParticleEffect>().startColor = color_;
    return object;
  }

 private:
  Color color_;
};

class EffectPoolTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // Call once, first thing in a test: the loop and the active scene that the other helpers use
  // exist only after it. Headless is set before the scene loads, and two frames run before the
  // test's own steps.
  void Load(bool headless) {
    scenes_.SetHeadless(headless);
    scenes_.AddScene("effects", [](platform::Scene&) {});
    scenes_.LoadNow(0);
    loop_ = std::make_unique<platform::FrameLoop>(scenes_);
    loop_->RunFrames(2, kFrame);
  }
  game::EffectPool& Pool() { return scenes_.ActiveScene()->System<game::EffectPool>(); }
  // The cast drops the fraction, so one frame is added to cover the time asked for. For 0.5 s a
  // quotient that rounding leaves just under 30 is cut to 29, and 30 frames run.
  void RunSeconds(float seconds) { loop_->RunFrames(static_cast<int>(seconds / kFrame) + 1, kFrame); }

  const BurstTemplate red_{Color{1.0f, 0.0f, 0.0f, 1.0f}};
  const BurstTemplate blue_{Color{0.0f, 0.0f, 1.0f, 1.0f}};
  platform::SceneManager scenes_;
  // Declared after scenes_, which it is built on, so it is destroyed first.
  std::unique_ptr<platform::FrameLoop> loop_;
};

TEST_F(EffectPoolTest, AnEffectShowsForItsLifetimeThenItsCopyServesTheNextBurst) {
  Load(false);
  SceneObject* first = game::EffectPool::Play(*scenes_.ActiveScene(), red_, Vec3(1.0f, 2.0f, 3.0f), 0.5f);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_EQ(first->GetTransform().Position(), Vec3(1.0f, 2.0f, 3.0f));
  // Recoloured by its caller (a knocked-down tile takes its owner's colour).
  first->GetComponent<platform::ParticleEffect>()->startColor = Color::Black();
  RunSeconds(0.25f);
  EXPECT_TRUE(first->ActiveSelf()) << "still within its lifetime";
  // Played while the first still shows, so the red template now has two copies, enough for both
  // bursts of the second round.
  SceneObject* second = Pool().Play(red_, Vec3(0.0f), 0.5f);
  EXPECT_NE(second, first) << "a showing copy is not taken";
  // The second burst began about 0.25 s after the first, so another half second outlasts both.
  RunSeconds(0.5f);
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_FALSE(second->ActiveSelf());

  // The second round takes the same copies and allocates nothing (every list has its size).
  alloc_test::AllocationCounter::SetTracing(true);
  alloc_test::AllocationWindow window;
  SceneObject* again = Pool().Play(red_, Vec3(4.0f, 0.0f, 0.0f), 0.5f);
  SceneObject* againToo = Pool().Play(red_, Vec3(0.0f), 0.5f);
  // Read into a local before the checks below, so that nothing they do is counted.
  const size_t allocations = window.Allocations();
  alloc_test::AllocationCounter::SetTracing(false);
  EXPECT_EQ(allocations, 0u);
  // Either copy may come first, as the order of reuse is left open. This one is an ASSERT because
  // the lines below dereference the pointer.
  ASSERT_TRUE(again == first || again == second);
  EXPECT_TRUE(againToo == first || againToo == second);
  EXPECT_NE(again, againToo);
  EXPECT_TRUE(again->ActiveSelf());
  EXPECT_EQ(again->GetTransform().Position(), Vec3(4.0f, 0.0f, 0.0f));
  const auto* particles = again->GetComponent<platform::ParticleEffect>();
  // If this is the copy painted black above, the caller's colour must not have survived into the
  // new burst.
  EXPECT_EQ(particles->startColor, (Color{1.0f, 0.0f, 0.0f, 1.0f})) << "the template's colour again";
  EXPECT_FLOAT_EQ(particles->age, 0.0f) << "the burst starts over";

  SceneObject* other = Pool().Play(blue_, Vec3(0.0f), 0.5f);
  EXPECT_NE(other, first);
  EXPECT_NE(other, second) << "a copy serves its own template only";
}

TEST_F(EffectPoolTest, AHeadlessScenePlaysNone) {
  Load(true);
  platform::Scene& scene = *scenes_.ActiveScene();
  // Taken before the call, to show at the end that no object was added to the scene.
  const size_t objects = scene.ObjectCount();
  alloc_test::AllocationWindow window;
  EXPECT_EQ(game::EffectPool::Play(scene, red_, Vec3(0.0f), 0.5f), nullptr);
  EXPECT_EQ(window.Allocations(), 0u) << "not even a pool is built";
  EXPECT_EQ(scene.FindSystem<game::EffectPool>(), nullptr);
  EXPECT_EQ(scene.ObjectCount(), objects);
}

}  // namespace
