#pragma once

#include <string>

namespace app {

// A fresh, empty folder below the system's temporary folder, removed with everything in it when
// this object goes. Headless runs keep their preferences and analytics here, away from the
// player's real progress.
class TempFolder {
 public:
  // Throws std::runtime_error when no folder can be made.
  explicit TempFolder(const std::string& prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace app
