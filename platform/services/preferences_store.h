#pragma once

#include <string>
#include <string_view>

#include "platform/services/file_system.h"
#include "platform/services/preferences_file.h"

namespace platform {

// Persistent integers by key, in one JSON file that every change is written through to.
//
// A write never leaves a torn file: the new text goes to a temp file in the same folder and is
// flushed, the current file is renamed to ".bak", the temp file is renamed into place and the
// folder is flushed. Loading tries the file, then ".bak", then starts empty; a file that does not
// parse is set aside with ".corrupt" appended (never overwritten by a later write) and logged.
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
  // Removes a key (and writes, as SetInt); removing an absent key writes nothing.
  bool DeleteKey(std::string_view key);

  const std::string& Folder() const { return folder_; }
  const std::string& FilePath() const { return path_; }

 private:
  enum class LoadOutcome { Loaded, Missing, Unreadable, Corrupt };

  void Load();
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
};

}  // namespace platform
