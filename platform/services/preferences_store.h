#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <string_view>

#include "platform/services/file_system.h"
#include "platform/services/preferences_file.h"

namespace platform {

// Persistent integers by key, in one JSON file that every change is written through to.
//
// A write never leaves a torn file: the new text goes to a temp file in the same folder and is
// flushed, the current file is renamed to ".bak", the temp file is renamed into place and the
// folder is flushed. Loading tries the file, then ".bak", then starts empty; a file that does not
// parse or cannot be read is set aside with ".corrupt" appended (".corrupt.2" and on when that is
// taken; never overwritten by a later write) and logged, and never rotated into the backup.
class PreferencesStore {
 public:
  static constexpr char kFileName[] = "preferences.json";

  // The store in the default data folder (see DataFolder).
  PreferencesStore();
  // The store in `folder`, through `fileSystem` (which must outlive the store).
  explicit PreferencesStore(std::string folder, FileSystem& fileSystem = FileSystem::Native());

  bool HasKey(std::string_view key) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // Sets the value and writes the file. On a failed write the value still holds for this run,
  // the error is logged, the file keeps its previous contents and false is returned; the next
  // change retries the whole write.
  bool SetInt(std::string_view key, int value);
  // Sets several values and writes them in one file write, so a crash keeps all or none of them.
  bool SetInts(std::initializer_list<std::pair<std::string_view, int>> changes);
  // Removes a key (and writes, as SetInt); removing an absent key writes nothing.
  bool DeleteKey(std::string_view key);

  const std::string& Folder() const { return folder_; }
  const std::string& FilePath() const { return path_; }

 private:
  enum class LoadOutcome { Loaded, Missing, Unreadable, Corrupt };

  // Temp names tried when the usual one is blocked, and set-aside copies kept per file.
  static constexpr int kTempNames = 10;
  static constexpr int kCorruptNames = 100;

  void Load();
  void ChooseTempPath();
  LoadOutcome TryLoad(const std::string& path);
  void SetAside(const std::string& path);
  bool Save();
  bool WriteFile(const std::string& text);

  FileSystem& fileSystem_;
  std::string folder_;
  std::string path_;
  std::string backupPath_;
  std::string tempPath_;
  PreferencesFile::Values values_;
  bool unsaved_ = false;  // a write failed; values_ is ahead of the file
  bool mainTrusted_ = false;  // the file on disk was read or written by this store
};

}  // namespace platform
