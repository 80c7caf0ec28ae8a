#pragma once

#include <cstdint>
#include <vector>

#include "framework/foundation/int_event.h"
#include "framework/foundation/singleton_component.h"
#include "framework/levels/game_level_data.h"
#include "platform/assets/field_visitor.h"
#include "platform/scene/event.h"

namespace platform {
class AnalyticsClient;
class PreferencesStore;
}  // namespace platform

namespace framework {

// Chooses the level to play from the stored progress, loads its content at creation, reports
// every level start and finish to analytics, and turns a completed level into the next one by
// reloading the scene. The level list wraps; the shown level number keeps counting.
class GameLevelsController : public SingletonComponent<GameLevelsController> {
 public:
  // Preference keys: the list index of the next level, and the level number shown to the player.
  static constexpr char kLevelIndexKey[] = "GAME_LEVEL_INDEX";
  static constexpr char kShownLevelKey[] = "SHOWN_LEVEL_INDEX";

  // Replaces the preferences store and analytics client every controller of the current engine
  // context uses (tests); nullptr restores the default, the store and outbox in the game's data
  // folder. Not owned.
  static void SetServices(platform::PreferencesStore* preferences,
                          platform::AnalyticsClient* analytics);

  static constexpr const char* kTypeName = "GameLevelsController";

  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnCreate() override;

  int32_t CurrentGameLevelIndex() const { return currentGameLevelIndex; }
  // The stored shown level number (1 before anything was stored), read afresh on every call.
  int32_t GetLevelFakeNumber() const;

  // Operations for scene bindings (buttons and editor-bound events).
  void StartGameLevel();
  void WinGameLevel();
  void FailGameLevel();
  // Raises the completion and win events, reports the finish, advances the progress and reloads.
  void CompleteGameLevel();
  // Reports a failure and reloads the scene with the same level.
  void Reload();

  // The analytics reports, each with the shown level number (also written to the info log).
  void StartEvent();
  void CompleteEvent();
  void FailEvent();

  // Editor-set fields.
  std::vector<platform::AssetRef<GameLevelData>> gameLevels;  // in play order
  platform::AssetRef<GameLevelData> videoRecordGameLevel;     // played instead, when enabled
  bool loadOnCreation = true;
  bool startGameLevelOnLoad = false;  // kept for scene files; no operation reads it
  bool useVideoRecordGameLevel = false;
  bool forceLevelIndex = false;  // ignore stored progress and play desiredLevelIndex
  int32_t desiredLevelIndex = 0;
  platform::Event<> onGameLevelLoad;
  IntEvent onGameLevelStart;  // kept for scene files; nothing raises it
  IntEvent onWinGameLevel;
  IntEvent onFailGameLevel;
  IntEvent onCompleteGameLevel;
  platform::Event<> onVideoRecordLevelLoad;

  // The shown level number as read at creation.
  int32_t shownLevel = 1;

 private:
  friend struct PlayerSettings;  // the player's switches live in the same store
  static platform::PreferencesStore& Preferences();
  static platform::AnalyticsClient& Analytics();

  int32_t LevelCount() const { return static_cast<int32_t>(gameLevels.size()); }
  // desiredLevelIndex, or the last level when it lies beyond the list.
  int32_t ForcedIndex() const;
  void LoadGameLevel();
  void IncreaseGameLevelIndex();
  void ReloadScene();

  int32_t currentGameLevelIndex = 0;
};

}  // namespace framework
