// Fuzzes the preferences loader: the file parser on its own (anything it accepts must survive a
// write and a re-read unchanged), and the store's start-up over an in-memory folder holding the
// input as the main file or as the backup.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/services/file_system.h"
#include "platform/services/preferences_file.h"
#include "platform/services/preferences_store.h"

namespace {

using platform::FileSystem;
using platform::PreferencesFile;
using platform::PreferencesStore;

class MemoryFileSystem : public FileSystem {
 public:
  std::map<std::string, std::string> files;

  Status Read(const std::string& path, size_t maxBytes, std::string& contents) override {
    const auto found = files.find(path);
    if (found == files.end()) return Status::NotFound(path);
    contents = found->second.substr(0, maxBytes + 1);
    return Status::Ok();
  }
  Status WriteDurably(const std::string& path, std::string_view contents) override {
    files[path] = std::string(contents);
    return Status::Ok();
  }
  Status Append(const std::string& path, std::string_view contents) override {
    files[path] += contents;
    return Status::Ok();
  }
  Status Rename(const std::string& from, const std::string& to) override {
    const auto found = files.find(from);
    if (found == files.end()) return Status::NotFound(from);
    std::string moved = std::move(found->second);
    files.erase(found);
    files[to] = std::move(moved);
    return Status::Ok();
  }
  Status Remove(const std::string& path) override {
    return files.erase(path) ? Status::Ok() : Status::NotFound(path);
  }
  bool Exists(const std::string& path) override { return files.count(path) != 0; }
  Status SyncFolder(const std::string&) override { return Status::Ok(); }
  Status CreateFolders(const std::string&) override { return Status::Ok(); }
  std::optional<std::string> Environment(const char*) override { return std::nullopt; }
};

void CheckRoundTrip(std::string_view text) {
  PreferencesFile::Values values;
  std::string error;
  if (!PreferencesFile::Parse(text, values, error)) {
    if (!values.empty()) __builtin_trap();  // a rejected file must load nothing
    return;
  }
  PreferencesFile::Values again;
  if (!PreferencesFile::Parse(PreferencesFile::Serialize(values), again, error) ||
      again != values) {
    __builtin_trap();
  }
}

void CheckStoreStartUp(std::string_view text, bool asBackup) {
  const std::string folder = "/data";
  const std::string main = folder + "/" + PreferencesStore::kFileName;
  const std::string backup = main + ".bak";
  const std::string valid = PreferencesFile::Serialize({{"GAME_LEVEL_INDEX", 2}});
  MemoryFileSystem fs;
  if (asBackup) {
    fs.files[main] = "{";
    fs.files[backup] = std::string(text);
  } else {
    fs.files[main] = std::string(text);
    fs.files[backup] = valid;
  }

  PreferencesStore store(folder, fs);
  PreferencesFile::Values parsed;
  std::string error;
  const bool inputValid = PreferencesFile::Parse(text, parsed, error);
  // With a valid main file the store holds exactly it; with a bad one it holds the backup.
  if (!asBackup) {
    int expected = 2;  // the backup's value
    if (inputValid)
      expected = parsed.count("GAME_LEVEL_INDEX") ? parsed.at("GAME_LEVEL_INDEX") : -1;
    if (store.GetInt("GAME_LEVEL_INDEX", -1) != expected) __builtin_trap();
    if (!inputValid && fs.files.count(main + ".corrupt") == 0) __builtin_trap();
  }
  // Whatever was loaded, a write must produce a file that loads back.
  store.SetInt("FUZZ", 1);
  PreferencesStore reopened(folder, fs);
  if (reopened.GetInt("FUZZ", 0) != 1) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::Log::SetQuiet(true), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckRoundTrip(text);
  CheckStoreStartUp(text, false);
  CheckStoreStartUp(text, true);
  return 0;
}
