/*
 * Checks how singleton components claim a slot for their type when they are created in a scene,
 * and how they give it up. Scenes are filled through the fixture's LoadScene, then a frame is
 * stepped before the slot, the objects and the error log are examined.
 */
#include "framework/foundation/singleton_component.h"

#include <gtest/gtest.h>

#include "support/scene_fixture.h"

namespace framework {
namespace {

// Records whether the slot already held this object during creation, and how often creation got
// past the base class.
class Alpha : public SingletonComponent<Alpha> {
 public:
  void OnCreate() override {
    // Must come first: it fills the slot that the next line reads. For a second copy the lines
    // after it are expected not to run.
    SingletonComponent<Alpha>::OnCreate();
    sawSelf = Instance() == this;
    ++ownCreations;
  }
  bool sawSelf = false;
  static inline int ownCreations = 0;
};

// Never added to an object, so its slot has to stay null while Alpha's is filled.
class Beta : public SingletonComponent<Beta> {};

class SingletonTest : public testing_support::SceneFixture {};

TEST_F(SingletonTest, FirstCopyRegistersSecondLosesItsComponentWithTheError) {
  // The counter is static and outlives a test, so it starts from zero here.
  Alpha::ownCreations = 0;
  EXPECT_EQ(Beta::Instance(), nullptr);
  Alpha* first = nullptr;
  platform::SceneObject* secondObject = nullptr;
  LoadScene([&](platform::Scene& scene) {
    first = &scene.CreateObject("first").AddComponent<Alpha>();
    secondObject = &scene.CreateObject("second");
    secondObject->AddComponent<Alpha>();
  });
  StepFrames(1);
  EXPECT_EQ(Alpha::Instance(), first);
  EXPECT_TRUE(first->sawSelf);
  EXPECT_EQ(Alpha::ownCreations, 1);  // the loser's own creation work never ran
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_NE(log_.Errors()[0].find("An instance of this singleton already exists."),
            std::string::npos);
  EXPECT_TRUE(secondObject->IsAlive());
  EXPECT_EQ(secondObject->GetComponent<Alpha>(), nullptr);
  EXPECT_EQ(Beta::Instance(), nullptr);  // each type has its own slot
}

TEST_F(SingletonTest, AfterReloadTheSlotMovesToTheNewCopyWithoutError) {
  LoadScene([](platform::Scene& scene) { scene.CreateObject("a").AddComponent<Alpha>(); });
  // Held as a Ref because it turns false once the component is gone, where a raw pointer would
  // dangle after the reload.
  platform::Ref<Alpha> old = Alpha::InstanceRef();
  scenes_.ReloadActive();
  StepFrames(1);
  EXPECT_FALSE(old);
  EXPECT_TRUE(Alpha::InstanceRef());
  EXPECT_TRUE(log_.Errors().empty());
}

}  // namespace
}  // namespace framework
