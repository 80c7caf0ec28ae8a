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

bool PreferencesStore::SetInt(std::string_view key, int value) { return SetInts({{key, value}}); }

bool PreferencesStore::SetInts(std::initializer_list<std::pair<std::string_view, int>> changes) {
  bool changed = false;
  for (const auto& [key, value] : changes) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
      values_.emplace(std::string(key), value);
      changed = true;
    } else if (found->second != value) {
      found->second = value;
      changed = true;
    }
  }
  if (!changed && !unsaved_) return true;
  return Save();
}

bool PreferencesStore::DeleteKey(std::string_view key) {
  const auto found = values_.find(key);
  if (found == values_.end()) return unsaved_ ? Save() : true;
  values_.erase(found);
  return Save();
}

void PreferencesStore::Load() {
  ChooseTempPath();
  const LoadOutcome main = TryLoad(path_);
  if (main == LoadOutcome::Loaded) {
    mainTrusted_ = true;
    return;
  }
  // A file that could not be used is kept aside for the player to recover, and never becomes
  // the backup: the backup may be the only good copy left.
  if (main == LoadOutcome::Corrupt || main == LoadOutcome::Unreadable) SetAside(path_);
  const LoadOutcome backup = TryLoad(backupPath_);
  if (backup == LoadOutcome::Loaded) {
    if (main == LoadOutcome::Missing) {
      Log::Info("preferences: restored from " + backupPath_ + " after an unfinished write");
    } else {
      Log::Error("preferences: restored from " + backupPath_);
    }
    return;
  }
  if (backup == LoadOutcome::Corrupt || backup == LoadOutcome::Unreadable) SetAside(backupPath_);
  if (main != LoadOutcome::Missing || backup != LoadOutcome::Missing) {
    Log::Error("preferences: no readable file in " + folder_ + ", starting from defaults");
  }
}

void PreferencesStore::ChooseTempPath() {
  // A temp file is only ever a write that did not finish; it is never trusted. Something that
  // cannot be removed (a folder of that name) is stepped around so saving still works.
  const std::string first = path_ + ".tmp";
  for (int attempt = 0; attempt < kTempNames; ++attempt) {
    const std::string candidate = attempt == 0 ? first : first + "." + std::to_string(attempt);
    if (!fileSystem_.Exists(candidate)) {
      tempPath_ = candidate;
      return;
    }
    if (fileSystem_.Remove(candidate).ok()) {
      Log::Info("preferences: discarded unfinished write " + candidate);
      tempPath_ = candidate;
      return;
    }
    Log::Error("preferences: " + candidate + " is in the way and cannot be removed; writing through another name");
  }
  tempPath_ = first;  // every name blocked: writes fail and say so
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
  // Numbered after the first, so a later damage never overwrites an earlier one.
  std::string corruptPath = path + ".corrupt";
  for (int number = 2; fileSystem_.Exists(corruptPath); ++number) {
    if (number > kCorruptNames) {
      LogError("cannot set aside " + path, "too many set-aside files already");
      return;
    }
    corruptPath = path + ".corrupt." + std::to_string(number);
  }
  const FileSystem::Status moved = fileSystem_.Rename(path, corruptPath);
  if (moved.ok()) {
    Log::Error("preferences: set aside " + path + " as " + corruptPath);
  } else {
    LogError("cannot set aside " + path, moved.message);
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
  // Only a file this store read or wrote becomes the backup; one it could not use stays out of it.
  const bool hadFile = fileSystem_.Exists(path_) && mainTrusted_;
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
  mainTrusted_ = true;
  if (FileSystem::Status synced = fileSystem_.SyncFolder(folder_); !synced.ok()) {
    LogError("new values written but may not survive a crash", synced.message);
    return false;
  }
  return true;
}

}  // namespace platform
