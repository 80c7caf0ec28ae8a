/*
 * Reads and writes the player's on/off switches and keeps the current set in the framework
 * context. Current fills that cached copy from the controller's preferences store when the store
 * differs from the cached one, while Change replaces the copy and then writes it out. Load and
 * Save work on the store they are given and leave the cache alone.
 */
#include "framework/levels/player_settings.h"

#include <string>

#include "framework/foundation/framework_context.h"
#include "framework/levels/game_levels_controller.h"
#include "platform/core/log.h"
#include "platform/services/preferences_store.h"

namespace framework {
namespace {

// A missing key yields the fallback silently; a stored 2 is logged first, then yields it too.
bool ReadSwitch(const platform::PreferencesStore& store, const char* key, bool fallback) {
  if (!store.HasKey(key)) return fallback;
  const int value = store.GetInt(key);
  if (value == 0 || value == 1) return value == 1;
  platform::Log::Error("settings: '" + std::string(key) + "' in " + store.FilePath() + " is " +
                       std::to_string(value) + ", not 0 or 1; using " + (fallback ? "on" : "off"));
  return fallback;
}

// Keyed by the store and its file: a store made later at the same address (a new headless game)
// must not inherit the last one's switches.
struct CurrentSettings {
  const platform::PreferencesStore* store = nullptr;
  std::string path;
  PlayerSettings settings;
};

CurrentSettings& Cache() { return FrameworkContext::Current().State<CurrentSettings>(); }

}  // namespace

PlayerSettings PlayerSettings::Load(const platform::PreferencesStore& store) {
  const PlayerSettings defaults;
  PlayerSettings settings;
  settings.sound = ReadSwitch(store, kSoundKey, defaults.sound);
  settings.music = ReadSwitch(store, kMusicKey, defaults.music);
  settings.vibration = ReadSwitch(store, kVibrationKey, defaults.vibration);
  return settings;
}

bool PlayerSettings::Save(platform::PreferencesStore& store) const {
  bool saved = store.SetInt(kSoundKey, sound ? 1 : 0);
  // The write stands left of && so that it runs even after an earlier one failed.
  saved = store.SetInt(kMusicKey, music ? 1 : 0) && saved;
  return store.SetInt(kVibrationKey, vibration ? 1 : 0) && saved;
}

const PlayerSettings& PlayerSettings::Current() {
  CurrentSettings& cache = Cache();
  const platform::PreferencesStore& store = GameLevelsController::Preferences();
  // The cached pointer starts null, so the first call in a context loads.
  if (cache.store != &store || cache.path != store.FilePath()) {
    cache.settings = Load(store);
    cache.store = &store;
    cache.path = store.FilePath();
  }
  return cache.settings;
}

void PlayerSettings::Change(const PlayerSettings& settings) {
  CurrentSettings& cache = Cache();
  platform::PreferencesStore& store = GameLevelsController::Preferences();
  // The cache is updated before the write, so the new switches apply even if saving fails.
  cache.settings = settings;
  cache.store = &store;
  cache.path = store.FilePath();
  settings.Save(store);
}

}  // namespace framework
