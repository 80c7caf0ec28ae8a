#pragma once

#include <filesystem>
#include <string>

namespace app {

// A fresh, empty folder below the system's temporary folder ("<prefix>-<pid>-<n>"), removed with
// everything in it when this object goes. Headless runs keep their preferences and analytics
// here, away from the player's real progress. Folders of the same prefix left behind by processes
// that no longer run (a killed run) are removed when a new one is made.
class TempFolder {
 public:
  // Throws std::runtime_error when no folder can be made.
  explicit TempFolder(const std::string& prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }

  // Removes "<prefix>-<pid>-<n>" folders below `base` whose process has ended.
  static void RemoveStale(const std::filesystem::path& base, const std::string& prefix);

 private:
  std::string path_;
};

}  // namespace app
