/*
 * Keeps the recordings folder using file names alone, never file times. Names carry a zero-padded
 * local date and time, so sorting the paths sorts by age and pruning deletes from the front of
 * that list. Only Create reports failure by throwing; listing and pruning carry on with what they
 * can reach.
 */
#include "app/replay/replay_folder.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

void ReplayFolder::Create(const std::string& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder)) {
    throw std::runtime_error("cannot make the replay folder " + folder + ": " +
                             (error ? error.message() : "a file of that name is in the way"));
  }
}

std::vector<std::string> ReplayFolder::List(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  // A missing or unreadable folder ends the loop at once and gives an empty list.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    std::error_code typeError;
    if (path.extension() == kExtension && it->is_regular_file(typeError)) files.push_back(path.string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

int ReplayFolder::Prune(const std::string& folder, int keep) {
  const std::vector<std::string> files = List(folder);
  int removed = 0;
  // With five files and `keep` 3, indexes 0 and 1 go. A file that cannot be removed is passed over
  // and not counted.
  for (size_t i = 0; static_cast<int>(files.size() - i) > std::max(keep, 0); ++i) {
    std::error_code error;
    if (fs::remove(files[i], error)) ++removed;
  }
  return removed;
}

std::string ReplayFolder::TimestampedName(const std::string& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "match-%Y%m%d-%H%M%S", &local);
  for (int attempt = 1;; ++attempt) {
    char name[64];
    if (attempt == 1) {
      std::snprintf(name, sizeof name, "%s%s", stamp, kExtension);
    } else {
      // A second recording in the same second gets "_2"; '.' sorts before '_', so the plain name
      // stays ahead of it.
      std::snprintf(name, sizeof name, "%s_%d%s", stamp, attempt, kExtension);
    }
    std::error_code error;
    if (!fs::exists(fs::path(folder) / name, error)) return name;
  }
}

}  // namespace app
