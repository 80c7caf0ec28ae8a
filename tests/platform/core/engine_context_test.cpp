/*
 * Checks that a ScopedEngineContext swaps in a fresh set of engine state and hands the enclosing
 * set back when its scope ends. Disturb() changes time, random draws, screen, quit support, input
 * bindings and type registry through their static interfaces, so a leak in either direction shows
 * up as a wrong value. The second test compares object handles from a run with a nested context
 * against a run without one.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/assets/type_registry.h"
#include "platform/core/app_control.h"
#include "platform/core/random.h"
#include "platform/core/scoped_engine_context.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/loop/scene_manager.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

class Marker : public Component {
 public:
  static constexpr const char* kTypeName = "ContextTestMarker";
  const char* TypeName() const override { return kTypeName; }
};

// Leaves a mark on every piece of state the context holds.
void Disturb() {
  Time::SetTimeScale(0.25f);
  Time::Mutable().frameCount = 99;
  Random::Shared().Seed(777);
  Screen::SetSize(10, 20);
  AppControl::SetQuitSupported(true);
  Input::BindButton("Dash", Key::LeftShift);
  TypeRegistry::Global().Register<Marker>();
}

TEST(EngineContextTest, AFreshContextStartsCleanAndTheOuterOneComesBackUntouched) {
  ScopedEngineContext outer;
  Disturb();
  Scene outerScene("outer");
  SceneManager outerManager;
  // Taken after Disturb() and the outer scene and manager are set up, so it is the exact generator
  // state that must come back.
  const Random::State outerDraws = Random::Shared().GetState();
  {
    ScopedEngineContext inner;
    const TimeState fresh;
    EXPECT_EQ(Time::TimeScale(), fresh.timeScale);
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Random::Shared().GetState(), Random(1).GetState());
    EXPECT_EQ(Screen::Width(), ScreenState{}.width);
    EXPECT_FALSE(AppControl::QuitSupported());
    EXPECT_FALSE(Input::HasButton("Dash"));
    EXPECT_TRUE(Input::HasButton("Jump"));
    EXPECT_EQ(TypeRegistry::Global().FindComponentType("ContextTestMarker"), nullptr);
    EXPECT_EQ(Scene::Active(), nullptr);
    EXPECT_EQ(SceneManager::Current(), nullptr);
    Disturb();
    // Both contexts were seeded with 777, so their generators would look alike. One extra draw
    // moves the inner one on, and a shared generator would then fail the comparison with
    // outerDraws.
    Random::Shared().NextU32();
  }
  EXPECT_EQ(&outer.Context(), &EngineContext::Current());
  EXPECT_EQ(Time::TimeScale(), 0.25f);
  EXPECT_EQ(Time::FrameCount(), 99);
  EXPECT_EQ(Random::Shared().GetState(), outerDraws);
  EXPECT_EQ(Screen::Height(), 20);
  EXPECT_EQ(Scene::Active(), &outerScene);
  EXPECT_EQ(SceneManager::Current(), &outerManager);
  EXPECT_NE(TypeRegistry::Global().FindComponentType("ContextTestMarker"), nullptr);
}

// Each context counts object liveness in its own table: what one makes and destroys neither
// shifts the other's handles nor frees its slots.
TEST(EngineContextTest, EachContextHasItsOwnHandleTable) {
  HandleTable::Handle innerFirst{};
  const auto thirdObject = [&](bool withInnerContext) {
    ScopedEngineContext context;
    Scene scene("outer");
    SceneObject& first = scene.CreateObject("first");
    scene.CreateObject("second");
    if (withInnerContext) {
      ScopedEngineContext inner;
      Scene other("inner");
      innerFirst = other.CreateObject("inner").Handle();
      // In a shared table these four create and destroy rounds would use up or recycle slots, and
      // "third" would come out with another index or generation.
      for (int i = 0; i < 4; ++i) other.DestroyImmediate(other.CreateObject("short-lived"));
    }
    EXPECT_TRUE(first.IsAlive());
    return std::pair(first.Handle(), scene.CreateObject("third").Handle());
  };
  const auto [alone, aloneThird] = thirdObject(false);
  const auto [nested, nestedThird] = thirdObject(true);
  // The first object of the nested context gets the same index as the first object of a context
  // standing alone, so numbering starts afresh.
  EXPECT_EQ(innerFirst.index, alone.index);
  EXPECT_EQ(nestedThird.index, aloneThird.index);
  EXPECT_EQ(nestedThird.generation, aloneThird.generation);
}

}  // namespace
}  // namespace platform
