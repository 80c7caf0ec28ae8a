#pragma once

namespace platform {
class PreferencesStore;
}

namespace framework {

// The player's switches, kept in the preferences store as 0 or 1 under their own keys. A stored
// value that is neither is reported in the error log and the default stands.
struct PlayerSettings {
  static constexpr const char* kSoundKey = "settings.sound";
  static constexpr const char* kMusicKey = "settings.music";
  static constexpr const char* kVibrationKey = "settings.vibration";

  bool sound = true;
  bool music = true;
  bool vibration = true;

  static PlayerSettings Load(const platform::PreferencesStore& store);
  // Writes all three switches; false when the store could not write (the store logged why).
  bool Save(platform::PreferencesStore& store) const;

  // The settings of the level services' preferences store, read once per store (reading them
  // every frame would look keys up in the store's map).
  static const PlayerSettings& Current();
  // Makes `settings` current and writes them to the level services' store.
  static void Change(const PlayerSettings& settings);

  bool operator==(const PlayerSettings&) const = default;
};

}  // namespace framework
