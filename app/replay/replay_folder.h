#pragma once

#include <string>
#include <vector>

namespace app {

// The folder recordings go to: made when missing, and pruned to the newest few. Recordings are
// "*.jsonl" files whose names sort by age (oldest first).
class ReplayFolder {
 public:
  static constexpr const char* kExtension = ".jsonl";

  // Creates `folder` and its parents; throws std::runtime_error naming the folder when it cannot.
  static void Create(const std::string& folder);
  // The recordings in `folder`, oldest first (full paths).
  static std::vector<std::string> List(const std::string& folder);
  // Removes the oldest recordings until at most `keep` are left; returns how many went.
  static int Prune(const std::string& folder, int keep);
  // A file name in `folder` for a recording started now (local time to the second), unused yet.
  static std::string TimestampedName(const std::string& folder);
};

}  // namespace app
