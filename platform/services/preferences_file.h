#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

// The preferences file format: {"version": 1, "ints": {"KEY": 3, ...}}. A file is accepted whole
// or not at all; nothing is half-loaded.
class PreferencesFile {
 public:
  using Values = std::map<std::string, int32_t, std::less<>>;

  static constexpr int kVersion = 1;
  // Far above any real preferences file; larger files are rejected unread.
  static constexpr size_t kMaxBytes = 1 << 20;

  // Fills `values` and returns true for a well-formed file; otherwise returns false, leaves
  // `values` empty and says why in `error` (with the byte offset for syntax errors).
  static bool Parse(std::string_view text, Values& values, std::string& error);
  // The file text for `values`, ending in a newline.
  static std::string Serialize(const Values& values);
};

}  // namespace platform
