/*
 * Runs a level controller in a real scene and checks what it spawns, stores, reports and logs.
 * Each test sets the stored numbers or the level list first, because Build loads a scene in which
 * the controller reads them and starts a level at once. Finishing a level only queues a scene
 * reload, so the helpers step one frame to let it happen, and the reloaded scene is set up by the
 * same callback. Results are read from outside the controller: root objects in the scene, a fresh
 * store on the same folder, and the lines of the outbox file.
 */
#include "framework/levels/game_levels_controller.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/scene/scene_template.h"
#include "platform/services/analytics_client.h"
#include "platform/services/outbox_transport.h"
#include "platform/services/preferences_store.h"
#include "support/scene_fixture.h"
#include "tests/platform/services/faulty_file_system.h"

namespace framework {
namespace {

using nlohmann::json;
using platform::AssetRef;

// A level's content: one marker object named after the level.
class MarkerTemplate : public platform::SceneTemplate {
 public:
  explicit MarkerTemplate(std::string name) : name_(std::move(name)) {}
  // The object's name is the only trace a level leaves, and LoadedMarkers reads it back from the
  // scene roots.
  platform::SceneObject& Build(platform::Scene& scene, platform::Transform* parent) const override {
    return scene.CreateObject(name_, parent);
  }

 private:
  std::string name_;
};

// Makes a separate asset on each call, so two entries of a list never share their data.
AssetRef<GameLevelData> Level(const std::string& marker) {
  auto level = std::make_shared<GameLevelData>();
  level->levelObjects.Reset(std::make_shared<MarkerTemplate>(marker));
  return AssetRef<GameLevelData>(level);
}

// The level number travels as text: a line holding the number 1 would not equal Started("1").
json Started(const std::string& level) { return {{"event", "level_started"}, {"level", level}}; }
// No test sets a score, so each finish is expected to carry zero.
json Finished(bool completed, const std::string& level) {
  return {{"event", "level_finished"}, {"level", level}, {"completed", completed}, {"score", 0.0}};
}

// A scene holding only the level controller, with a real preferences file and analytics outbox
// in a scratch folder. The three levels spawn markers "L0", "L1" and "L2".
class GameLevelsControllerTest : public testing_support::SceneFixture {
 protected:
  using Configure = std::function<void(GameLevelsController&)>;

  // Needs the base set up first and the services in place before a scene is loaded. SetServices
  // takes plain pointers, so the fixture's members keep both objects alive until TearDown clears
  // them.
  void SetUp() override {
    SceneFixture::SetUp();
    preferences_ = std::make_unique<platform::PreferencesStore>(folder_.path());
    analytics_ = std::make_unique<platform::AnalyticsClient>(
        std::make_unique<platform::OutboxTransport>(folder_.path()));
    GameLevelsController::SetServices(preferences_.get(), analytics_.get());
    levels_ = {Level("L0"), Level("L1"), Level("L2")};
  }
  // The scene outlives the services: it must not reach them as it ends.
  void TearDown() override { GameLevelsController::SetServices(nullptr, nullptr); }

  // Loads a scene with one controller, and can be called again in the same test to start over with
  // other stored values or levels. A reload runs the same scene callback, so a configured
  // controller comes back configured.
  void Build(Configure configure = {}) {
    // Kept in a member because the scene callback needs it again at a reload, after Build has
    // returned.
    configure_ = std::move(configure);
    LoadScene([this](platform::Scene& scene) {
      auto& controller = scene.CreateObject("levels").AddComponent<GameLevelsController>();
      // Taken from the member at every load, so a change to levels_ shows up at the next Build or
      // reload.
      controller.gameLevels = levels_;
      if (configure_) configure_(controller);
      // Listeners have to be added inside the scene callback: the controller starts its level
      // during the load, and one added after Build would miss the first "load".
      controller.onGameLevelLoad.AddListener([this] { events_.push_back("load"); });
      controller.onVideoRecordLevelLoad.AddListener([this] { events_.push_back("video load"); });
      controller.onCompleteGameLevel.AddListener(
          [this](int32_t index) { events_.push_back("complete " + std::to_string(index)); });
      controller.onWinGameLevel.AddListener(
          [this](int32_t index) { events_.push_back("win " + std::to_string(index)); });
      controller.onFailGameLevel.AddListener(
          [this](int32_t index) { events_.push_back("fail " + std::to_string(index)); });
    });
  }
  // Looked up on every call, since a reload sets up the scene again and a reference held across it
  // may no longer be the live controller.
  GameLevelsController& Controller() { return *GameLevelsController::Instance(); }
  // Completes (or retries) the level and lets the frame loop perform the scene reload.
  void CompleteAndReload() {
    Controller().CompleteGameLevel();
    StepFrames(1);
  }
  void RetryAndReload() {
    Controller().Reload();
    StepFrames(1);
  }

  // Level markers in the active scene.
  std::vector<std::string> LoadedMarkers() {
    // Spawned levels are roots beside the "levels" object, so every other root counts as a marker.
    // An empty result means no level was spawned.
    std::vector<std::string> names;
    for (platform::SceneObject* root : ActiveScene().Roots()) {
      if (root->Name() != "levels") names.push_back(root->Name());
    }
    return names;
  }
  // What a restarted game would read from the preferences file.
  bool StoredHas(const char* key) const {
    // Opens a new store on the folder, so a value that preferences_ held only in memory would not
    // count.
    return platform::PreferencesStore(folder_.path()).HasKey(key);
  }
  int Stored(const char* key) const {
    // INT_MIN stands for a missing key. No test expects that value from here, so an absent number
    // fails the comparison instead of passing as 0.
    return platform::PreferencesStore(folder_.path()).GetInt(key, INT_MIN);
  }
  // Gives the reported events in file order, one JSON object per line. A half-written line makes
  // the parse throw and fails the test.
  std::vector<json> Outbox() const {
    std::vector<json> lines;
    std::istringstream in(folder_.Read(platform::OutboxTransport::kFileName));
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }

  // Declared before the services so that it is destroyed after them, as both work on files in this
  // folder.
  platform::testing_support::ScratchFolder folder_;
  std::unique_ptr<platform::PreferencesStore> preferences_;
  std::unique_ptr<platform::AnalyticsClient> analytics_;
  std::vector<AssetRef<GameLevelData>> levels_;
  std::vector<std::string> events_;
  Configure configure_;
};

// Indexed by list position, to turn an expected level index into the marker it spawns.
constexpr const char* kMarkers[] = {"L0", "L1", "L2"};
constexpr const char* kIndexKey = GameLevelsController::kLevelIndexKey;
constexpr const char* kShownKey = GameLevelsController::kShownLevelKey;

TEST_F(GameLevelsControllerTest, FirstRunPlaysTheFirstLevelAsLevelOne) {
  Build();
  EXPECT_EQ(Controller().CurrentGameLevelIndex(), 0);
  EXPECT_EQ(Controller().shownLevel, 1);
  EXPECT_EQ(Controller().GetLevelFakeNumber(), 1);
  EXPECT_EQ(LoadedMarkers(), std::vector<std::string>{"L0"});
  EXPECT_EQ(events_, std::vector<std::string>{"load"});
  EXPECT_EQ(Outbox(), std::vector<json>{Started("1")});
  EXPECT_EQ(log_.Infos(), std::vector<std::string>{"Start Level: 1"});
  EXPECT_FALSE(StoredHas(kIndexKey));  // nothing is written before a level is completed
  EXPECT_FALSE(StoredHas(kShownKey));
}

// Plays five levels of a three-level list and compares the whole outbox and log at each step, so a
// repeated or misplaced report fails as well as a missing one.
TEST_F(GameLevelsControllerTest, ListWrapsWhileTheShownNumberKeepsCounting) {
  Build();
  struct Step {
    int index;
    int shown;
    const char* marker;
  };
  // The wrap comes after the third step: index 2 goes to (2 + 1) % 3 = 0 while the shown number
  // goes from 3 to 4.
  const Step steps[] = {{0, 1, "L0"}, {1, 2, "L1"}, {2, 3, "L2"}, {0, 4, "L0"}, {1, 5, "L1"}};
  std::vector<json> expectedOutbox;
  std::vector<std::string> expectedLog;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "shown level " << step.shown);
    const std::string shown = std::to_string(step.shown);
    expectedOutbox.push_back(Started(shown));
    expectedLog.push_back("Start Level: " + shown);
    EXPECT_EQ(Controller().CurrentGameLevelIndex(), step.index);
    EXPECT_EQ(Controller().shownLevel, step.shown);
    EXPECT_EQ(LoadedMarkers(), std::vector<std::string>{step.marker});
    EXPECT_EQ(Outbox(), expectedOutbox);
    EXPECT_EQ(log_.Infos(), expectedLog);

    CompleteAndReload();
    // The reload has already reported the next start by now. That line is added at the top of the
    // next pass, before the lists are compared again.
    expectedOutbox.push_back(Finished(true, shown));
    expectedLog.push_back("Complete Level: " + shown);
    EXPECT_EQ(Stored(kIndexKey), (step.index + 1) % 3);
    EXPECT_EQ(Stored(kShownKey), step.shown + 1);
  }
}

TEST_F(GameLevelsControllerTest, RetryReportsAFailureAndReplaysWithNothingStored) {
  Build();
  CompleteAndReload();  // now index 1, shown 2
  // Leaves only the retry's own two lines for the comparison at the end.
  log_.Clear();
  RetryAndReload();
  EXPECT_EQ(Stored(kIndexKey), 1);
  EXPECT_EQ(Stored(kShownKey), 2);
  EXPECT_EQ(Controller().CurrentGameLevelIndex(), 1);
  EXPECT_EQ(LoadedMarkers(), std::vector<std::string>{"L1"});
  const std::vector<json> outbox = Outbox();
  ASSERT_GE(outbox.size(), 2u);
  // Five lines are expected by now: start 1, finish 1, start 2, and the retry's failed finish 2
  // and second start 2.
  EXPECT_EQ(outbox[outbox.size() - 2], Finished(false, "2"));
  EXPECT_EQ(outbox.back(), Started("2"));
  EXPECT_EQ(log_.Infos(), (std::vector<std::string>{"Fail Level: 2", "Start Level: 2"}));
}

// Covers stored progress that no longer fits the list, which must fall back to index 0 rather than
// be clamped or wrapped.
TEST_F(GameLevelsControllerTest, StoredIndexOutsideTheListPlaysTheFirstLevel) {
  struct Case {
    const char* name;
    int stored;
    int expected;
  };
  // The value 1000 tells the three policies apart: clamping would give 2 and wrapping 1000 % 3 =
  // 1, but 0 is expected.
  const Case cases[] = {
      {"inside", 2, 2},
      {"from a build with more levels", 3, 0},
      {"far beyond", 1000, 0},
      {"negative (hand-edited)", -1, 0},
      {"most negative", INT_MIN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    preferences_->SetInt(kIndexKey, c.stored);
    Build();
    EXPECT_EQ(Controller().CurrentGameLevelIndex(), c.expected);
    EXPECT_EQ(LoadedMarkers(), std::vector<std::string>{kMarkers[c.expected]});
    // Falling back is not treated as an error, so nothing may be logged as one.
    EXPECT_TRUE(log_.Errors().empty());
  }
}

// A forced index is clamped to the list, unlike a stored one: 7 plays index 2, the last, where a
// stored 7 would play index 0.
TEST_F(GameLevelsControllerTest, ForcedIndexIgnoresProgressAndStoresNothing) {
  struct Case {
    const char* name;
    int desired;
    int expected;
  };
  const Case cases[] = {
      {"inside", 1, 1},
      {"beyond the list plays the last", 7, 2},
      {"negative plays the first", -3, 0},
  };
  preferences_->SetInt(kIndexKey, 0);
  preferences_->SetInt(kShownKey, 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Capturing the case by reference works because the reload that runs this again happens within
    // the same pass of the loop.
    Build([&](GameLevelsController& controller) {
      controller.forceLevelIndex = true;
      controller.desiredLevelIndex = c.desired;
    });
    const std::string marker = kMarkers[c.expected];
    EXPECT_EQ(LoadedMarkers(), std::vector<std::string>{marker});
    CompleteAndReload();
    EXPECT_EQ(LoadedMarkers(), std::vector<std::string>{marker});  // the same level again
    EXPECT_EQ(Controller().shownLevel, 9);
    EXPECT_EQ(Stored(kIndexKey), 0);
    EXPECT_EQ(Stored(kShownKey), 9);
    // Reports carry the shown number from the store, not the forced index.
    EXPECT_EQ(Outbox().back(), Started("9"));
  }
}

// The flag alone changes nothing. Only with a level set does the video level replace the list
// entry, and then "video load" is raised before the usual "load".
TEST_F(GameLevelsControllerTest, VideoRecordLevelReplacesTheListEntryWhenSet) {
  struct Case {
    const char* name;
    bool setLevel;
    const char* marker;
    const char* markerAfterCompletion;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"set", true, "video", "video", {"video load", "load"}},
      {"not set", false, "L0", "L1", {"load"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case ended at index 1 with shown number 2, so each case has to begin again as a
    // first run.
    events_.clear();
    preferences_->DeleteKey(kIndexKey);
    preferences_->DeleteKey(kShownKey);
    Build([&](GameLevelsController& controller) {
      controller.useVideoRecordGameLevel = true;
      if (c.setLevel) controller.videoRecordGameLevel = Level("video");
    });
    EXPECT_EQ(LoadedMarkers(), std::vector<std::string>{c.marker});
    EXPECT_EQ(events_, c.events);
    EXPECT_EQ(Outbox().back(), Started("1"));
    // Progress on completion still advances through the list.
    CompleteAndReload();
    // Index 0 advances to 1 in both cases, even though the video level is what was played in the
    // first.
    EXPECT_EQ(Stored(kIndexKey), 1);
    EXPECT_EQ(Stored(kShownKey), 2);
    EXPECT_EQ(LoadedMarkers(), std::vector<std::string>{c.markerAfterCompletion});
  }
}

// Pins the order inside a completion by sampling the files from within the listeners: complete,
// then win, with the finish reported after the complete event and progress stored after the win
// event.
TEST_F(GameLevelsControllerTest, CompletionRaisesCompleteThenWinAndReportsBeforeAdvancing) {
  preferences_->SetInt(kIndexKey, 1);
  preferences_->SetInt(kShownKey, 2);
  Build();
  events_.clear();
  std::vector<json> outboxAtComplete;
  // Starts at a value no stored index takes here, so a win event that is never raised fails the
  // check.
  int storedIndexAtWin = -1;
  Controller().onCompleteGameLevel.AddListener([&](int32_t) { outboxAtComplete = Outbox(); });
  Controller().onWinGameLevel.AddListener([&](int32_t) { storedIndexAtWin = Stored(kIndexKey); });
  Controller().CompleteGameLevel();
  EXPECT_EQ(events_, (std::vector<std::string>{"complete 1", "win 1"}));
  // Only the start is in the outbox while the complete event runs.
  EXPECT_EQ(outboxAtComplete, std::vector<json>{Started("2")});
  EXPECT_EQ(storedIndexAtWin, 1);
  EXPECT_EQ(Outbox().back(), Finished(true, "2"));  // the finished level's number
  EXPECT_EQ(Stored(kIndexKey), 2);
  // No frame is stepped here, so the reload is still waiting.
  EXPECT_TRUE(scenes_.HasPendingLoad());
}

TEST_F(GameLevelsControllerTest, WinAndFailOnlyRaiseTheirEvents) {
  Build();
  events_.clear();
  Controller().WinGameLevel();
  Controller().FailGameLevel();
  // Gives a queued reload the chance to run, so that the load count of 1 below proves there was
  // none.
  StepFrames(1);
  EXPECT_EQ(events_, (std::vector<std::string>{"win 0", "fail 0"}));
  EXPECT_EQ(Outbox(), std::vector<json>{Started("1")});
  EXPECT_FALSE(StoredHas(kIndexKey));
  EXPECT_EQ(scenes_.LoadCount(), 1);
}

TEST_F(GameLevelsControllerTest, EmptyOrIncompleteListStillLoadsAndReports) {
  levels_.clear();
  Build();
  EXPECT_TRUE(LoadedMarkers().empty());
  EXPECT_EQ(events_, std::vector<std::string>{"load"});
  EXPECT_EQ(Outbox(), std::vector<json>{Started("1")});
  CompleteAndReload();
  // With no levels the index stays at 0, while the shown number still moves from 1 to 2.
  EXPECT_EQ(Stored(kIndexKey), 0);
  EXPECT_EQ(Stored(kShownKey), 2);

  // An unset list entry is reported and skipped; the level still counts as started.
  levels_ = {AssetRef<GameLevelData>()};
  Build();
  EXPECT_TRUE(LoadedMarkers().empty());
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_NE(log_.Errors()[0].find("not set"), std::string::npos);
  EXPECT_EQ(Outbox().back(), Started("2"));
}

// A crash at any point of a level-up leaves the two stored numbers in step: both old or both new.
TEST_F(GameLevelsControllerTest, ALevelUpStoresBothNumbersInOneWrite) {
  Build();
  CompleteAndReload();  // stored: index 1, shown 2
  // Crashes at a different point on each pass, from before the first file change to after the
  // fifth, and starts each pass from whatever the last one left on disk.
  for (int changes = 0; changes <= 5; ++changes) {
    SCOPED_TRACE("crash after " + std::to_string(changes) + " changes");
    // Declared before the store that works through it, so it outlives that store.
    platform::testing_support::FaultyFileSystem files;
    platform::PreferencesStore crashing(folder_.path(), files);
    GameLevelsController::SetServices(&crashing, analytics_.get());
    Build();
    const int index = Controller().CurrentGameLevelIndex();
    const int shown = Controller().shownLevel;
    // Armed only after Build, so that the changes counted are those of the level-up.
    files.CrashAfter(changes);
    Controller().CompleteGameLevel();
    int writes = 0;
    // Adds one for each recorded change whose text begins with "WriteDurably". Two such writes
    // would leave a gap between them where a crash could store one number without the other.
    for (const std::string& change : files.Changes()) writes += change.rfind("WriteDurably", 0) == 0;
    EXPECT_LE(writes, 1);
    const int storedIndex = Stored(kIndexKey);
    const int storedShown = Stored(kShownKey);
    // From index 1 and shown 2, the pairs (1, 2) and (2, 3) pass, while a mixed pair such as (2,
    // 2) fails.
    const bool old = storedIndex == index && storedShown == shown;
    const bool advanced = storedIndex == (index + 1) % 3 && storedShown == shown + 1;
    EXPECT_TRUE(old || advanced) << "index " << storedIndex << ", shown " << storedShown;
    // The completion left a reload pending, and the crashing store ends with this pass. The
    // lasting services must be back before the frame that runs the reload.
    GameLevelsController::SetServices(preferences_.get(), analytics_.get());
    StepFrames(1);
  }
}

}  // namespace
}  // namespace framework
