#include "platform/services/preferences_store.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/services/data_folder.h"

namespace platform {
namespace {

void LogError(std::string_view what, const std::string& detail) {
  Log::Error("preferences: " + std::string(what) + ": " + detail);
}

}  // namespace

PreferencesStore::PreferencesStore()
    : PreferencesStore(DataFolder::Resolve(FileSystem::Native())) {}

PreferencesStore::PreferencesStore(std::string folder, FileSystem& fileSystem)
    : fileSystem_(fileSystem),
      folder_(std::move(folder)),
      path_(DataFolder::Join(folder_, kFileName)),
      backupPath_(path_ + ".bak"),
      tempPath_(path_ + ".tmp") {
  Load();
}

bool PreferencesStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
  const auto found = values_.find(key);
  return found != values_.end() ? found->second : defaultValue;
}

bool PreferencesStore::SetInt(std::string_view key, int value) {
  const auto found = values_.find(key);
  if (found != values_.end()) {
    if (found->second == value && !unsaved_) return true;
    found->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  return Save();
}

bool PreferencesStore::DeleteKey(std::string_view key) {
  const auto found = values_.find(key);
  if (found == values_.end()) return unsaved_ ? Save() : true;
  values_.erase(found);
  return Save();
}

void PreferencesStore::Load() {
  // A temp file is only ever a write that did not finish; it is never trusted.
  if (fileSystem_.Exists(tempPath_)) {
    Log::Info("preferences: discarding unfinished write " + tempPath_);
    fileSystem_.Remove(tempPath_);
  }
  const LoadOutcome main = TryLoad(path_);
  if (main == LoadOutcome::Loaded) return;
  if (main == LoadOutcome::Corrupt) SetAside(path_);
  const LoadOutcome backup = TryLoad(backupPath_);
  if (backup == LoadOutcome::Loaded) {
    if (main == LoadOutcome::Missing) {
      Log::Info("preferences: restored from " + backupPath_ + " after an unfinished write");
    } else {
      Log::Error("preferences: restored from " + backupPath_);
    }
    return;
  }
  if (backup == LoadOutcome::Corrupt) SetAside(backupPath_);
  if (main != LoadOutcome::Missing || backup != LoadOutcome::Missing) {
    Log::Error("preferences: no readable file in " + folder_ + ", starting from defaults");
  }
}

PreferencesStore::LoadOutcome PreferencesStore::TryLoad(const std::string& path) {
  std::string text;
  const FileSystem::Status read = fileSystem_.Read(path, PreferencesFile::kMaxBytes, text);
  if (read.notFound()) return LoadOutcome::Missing;
  if (!read.ok()) {
    LogError("cannot read", read.message);
    return LoadOutcome::Unreadable;
  }
  std::string error;
  if (!PreferencesFile::Parse(text, values_, error)) {
    LogError(path + " is corrupt", error);
    return LoadOutcome::Corrupt;
  }
  return LoadOutcome::Loaded;
}

void PreferencesStore::SetAside(const std::string& path) {
  const std::string corruptPath = path + ".corrupt";
  const FileSystem::Status moved = fileSystem_.Rename(path, corruptPath);
  if (moved.ok()) {
    Log::Error("preferences: set aside " + path + " as " + corruptPath);
  } else {
    LogError("cannot set aside corrupt file", moved.message);
  }
}

bool PreferencesStore::Save() {
  unsaved_ = !WriteFile(PreferencesFile::Serialize(values_));
  return !unsaved_;
}

bool PreferencesStore::WriteFile(const std::string& text) {
  if (FileSystem::Status made = fileSystem_.CreateFolders(folder_); !made.ok()) {
    LogError("cannot create the data folder", made.message);
    return false;
  }
  if (FileSystem::Status written = fileSystem_.WriteDurably(tempPath_, text); !written.ok()) {
    LogError("write failed, previous values kept", written.message);
    fileSystem_.Remove(tempPath_);
    return false;
  }
  const bool hadFile = fileSystem_.Exists(path_);
  if (hadFile) {
    if (FileSystem::Status kept = fileSystem_.Rename(path_, backupPath_); !kept.ok()) {
      LogError("cannot keep the previous file, previous values kept", kept.message);
      fileSystem_.Remove(tempPath_);
      return false;
    }
  }
  if (FileSystem::Status placed = fileSystem_.Rename(tempPath_, path_); !placed.ok()) {
    LogError("cannot replace the file, previous values kept", placed.message);
    // Put the previous file back; should that fail too, loading falls back to the backup.
    if (hadFile) fileSystem_.Rename(backupPath_, path_);
    fileSystem_.Remove(tempPath_);
    return false;
  }
  if (FileSystem::Status synced = fileSystem_.SyncFolder(folder_); !synced.ok()) {
    LogError("new values written but may not survive a crash", synced.message);
    return false;
  }
  return true;
}

}  // namespace platform
