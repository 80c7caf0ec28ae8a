/*
 * Steps a scene holding one bobbing object and reads back its local transform after the frames
 * have run. The fixture builds the object anew for each test and keeps its component in bob, and a
 * subclass flips one virtual to run the same scene headless.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/time.h"
#include "platform/render/components/bobbing.h"
#include "platform/scene/scene.h"
#include "support/scene_fixture.h"

namespace platform {
namespace {

class BobbingTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // Set before the scene loads, so the component starts in a scene that is already headless or
    // not.
    scenes_.SetHeadless(Headless());
    LoadScene([this](Scene& scene) {
      SceneObject& object = scene.CreateObject("gallon");
      object.GetTransform().SetLocalPosition(Vec3(1.0f, 2.0f, 3.0f));
      bob = &object.AddComponent<Bobbing>();
      bob->amplitude = 0.2f;
      bob->period = 1.0f;
      bob->turnSpeed = 90.0f;
    });
  }
  // The pause flag is static and would outlast the test that set it, holding up later ones in the
  // same process.
  void TearDown() override { Time::SetPaused(false); }
  virtual bool Headless() const { return false; }
  Bobbing* bob = nullptr;
};

class HeadlessBobbingTest : public BobbingTest {
 protected:
  bool Headless() const override { return true; }
};

TEST_F(BobbingTest, FloatsWithinItsAmplitudeAboveWhereItStartedAndTurns) {
  float lowest = 1e9f, highest = -1e9f;
  for (int frame = 0; frame < 120; ++frame) {
    StepFrames(1);
    const Vec3 at = bob->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(at.x, 1.0f);
    EXPECT_FLOAT_EQ(at.z, 3.0f);
    lowest = std::min(lowest, at.y);
    highest = std::max(highest, at.y);
  }
  // Start height 2 and amplitude 0.2 give a range of 2.0 to 2.2; the 1e-4 allows for rounding.
  EXPECT_GE(lowest, 2.0f - 1e-4f);
  EXPECT_LE(highest, 2.2f + 1e-4f);
  EXPECT_GT(highest - lowest, 0.18f) << "a full bob in two periods";
  EXPECT_GT(bob->GetTransform().LocalEulerAngles().y, 1.0f);
}

TEST_F(BobbingTest, StandsStillWhilePaused) {
  StepFrames(10);
  const Vec3 at = bob->GetTransform().LocalPosition();
  Time::SetPaused(true);
  StepFrames(30);
  EXPECT_EQ(bob->GetTransform().LocalPosition(), at);
}

// Nothing draws a headless scene, so the bob stops ticking at its start and the object stays put.
TEST_F(HeadlessBobbingTest, StandsWhereItWasPlaced) {
  StepFrames(30);
  EXPECT_EQ(bob->GetTransform().LocalPosition(), Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_FALSE(bob->IsActiveAndEnabled());
}

}  // namespace
}  // namespace platform
