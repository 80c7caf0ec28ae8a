#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene.h"

namespace platform {
namespace {

// Notes its label each time a tick hook runs; may spawn a sibling ticker from its frame hook.
class Ticker : public Component {
 public:
  Ticker(std::vector<std::string>& log, std::string label) : log_(log), label_(std::move(label)) {}
  void OnPhysicsStep() override { log_.push_back(label_ + ".p"); }
  void OnFrame() override {
    log_.push_back(label_);
    if (spawnOnFrame) {
      spawnOnFrame = false;
      GetSceneObject().AddComponent<Ticker>(log_, label_ + "+");
    }
  }
  bool spawnOnFrame = false;

 private:
  std::vector<std::string>& log_;
  std::string label_;
};

// Ten tickers on ten objects, started, with the log cleared.
class DestroySweepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 10; ++i) {
      SceneObject& object = scene.CreateObject(std::to_string(i));
      tickers.push_back(&object.AddComponent<Ticker>(log, std::to_string(i)));
    }
    scene.RunPendingStarts();
  }
  std::vector<std::string> Frame() {
    log.clear();
    scene.Frame(0.0);
    scene.EndFrame(0.0);
    return log;
  }

  Scene scene;
  std::vector<std::string> log;
  std::vector<Ticker*> tickers;
};

TEST_F(DestroySweepTest, SurvivorsKeepTheirTickOrderAcrossDestroyingFrames) {
  scene.Destroy(*tickers[1]);
  scene.Destroy(tickers[6]->GetSceneObject());
  tickers[3]->spawnOnFrame = true;
  EXPECT_EQ(Frame(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  scene.RunPendingStarts();
  EXPECT_EQ(Frame(), (std::vector<std::string>{"0", "2", "3", "4", "5", "7", "8", "9", "3+"}));
  tickers[8]->SetEnabled(false);
  scene.Destroy(*tickers[0]);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"0", "2", "3", "4", "5", "7", "9", "3+"}));
  tickers[8]->SetEnabled(true);  // comes back at the end of the list
  EXPECT_EQ(Frame(), (std::vector<std::string>{"2", "3", "4", "5", "7", "9", "3+", "8"}));
  // The physics list drops the destroyed ones at its own next walk.
  log.clear();
  scene.PhysicsStep(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"2.p", "3.p", "4.p", "5.p", "7.p", "8.p", "9.p", "3+.p"}));
}

TEST_F(DestroySweepTest, LiveListsAndLookupsLeaveOutTheDestroyedBeforeAnySweep) {
  // Two destroyed of ten stay under the sweep threshold, so the counts and lookups must leave
  // them out by themselves.
  scene.Destroy(*tickers[0]);
  scene.Destroy(*tickers[4]);
  Frame();
  EXPECT_EQ(scene.ComponentCount(), 8u);
  const std::vector<Component*>& live = scene.LiveComponents();
  ASSERT_EQ(live.size(), 8u);
  for (const Component* component : live) EXPECT_TRUE(component->IsAlive());
  EXPECT_EQ(live.front(), tickers[1]);
  EXPECT_EQ(scene.FindFirst<Ticker>(), tickers[1]);
  // Many destroyed at once: the same answers after the sweep.
  for (int i = 1; i < 9; ++i) {
    if (i != 4) scene.Destroy(tickers[i]->GetSceneObject());
  }
  Frame();
  EXPECT_EQ(scene.ComponentCount(), 1u);
  EXPECT_EQ(scene.LiveComponents(), std::vector<Component*>{tickers[9]});
  EXPECT_EQ(scene.FindFirst<Ticker>(), tickers[9]);
  EXPECT_EQ(Frame(), std::vector<std::string>{"9"});
}

TEST_F(DestroySweepTest, SweepsThatFollowEachOtherDropEveryDestroyedOneWhereverItStood) {
  // A sweep starts at the earliest destroyed place; destroys made after a sweep, late then early
  // in the list, must both be found by the next one.
  const std::vector<std::vector<int>> rounds = {{7}, {8, 2}, {9}, {0, 5}};
  std::vector<Component*> expected(tickers.begin(), tickers.end());
  for (const std::vector<int>& round : rounds) {
    for (int index : round) {
      scene.Destroy(*tickers[static_cast<size_t>(index)]);
      std::erase(expected, tickers[static_cast<size_t>(index)]);
    }
    Frame();
    EXPECT_EQ(scene.LiveComponents(), expected);
  }
  // Components made after the sweeps take places of their own and leave cleanly too.
  SceneObject& late = scene.CreateObject("late");
  Ticker& added = late.AddComponent<Ticker>(log, "late");
  scene.Destroy(*tickers[1]);
  std::erase(expected, tickers[1]);
  expected.push_back(&added);
  Frame();
  EXPECT_EQ(scene.LiveComponents(), expected);
  scene.Destroy(added);
  expected.pop_back();
  Frame();
  EXPECT_EQ(scene.LiveComponents(), expected);
}

}  // namespace
}  // namespace platform
