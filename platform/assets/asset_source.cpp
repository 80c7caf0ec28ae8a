/*
 * Reduces a relative asset path to one canonical spelling, or refuses it with a reason, checking
 * its characters first and then rebuilding it segment by segment.
 */
#include "platform/assets/asset_source.h"

namespace platform {

bool NormalizeAssetPath(std::string_view path, std::string& normalized, std::string& error) {
  normalized.clear();
  if (path.empty()) {
    error = "empty file path";
    return false;
  }
  if (path.front() == '/') {
    error = "file path '" + std::string(path) + "' must be relative to the asset folder";
    return false;
  }
  for (char c : path) {
    if (c == '\\' || c == ':' || c == '\0') {
      error = "file path '" + std::string(path) + "' holds a character files may not use";
      return false;
    }
  }
  size_t start = 0;
  // Turns "a/./b//c" into "a/b/c". After the last segment, start lands one past the path's size
  // and ends the loop.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    // Refused even where the path would stay inside the root, as in "a/../b". By then normalized
    // already holds "a", so its content counts only on success.
    if (segment == "..") {
      error = "file path '" + std::string(path) + "' leaves the asset folder";
      return false;
    }
    if (!segment.empty() && segment != ".") {
      if (!normalized.empty()) normalized += '/';
      normalized += segment;
    }
    start = end + 1;
  }
  if (normalized.empty()) {
    error = "file path '" + std::string(path) + "' names no file";
    return false;
  }
  return true;
}

}  // namespace platform
