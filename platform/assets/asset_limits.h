#pragma once

#include <cstddef>

namespace platform {

// Bounds every asset file is held to when it is read, so a hostile or broken file is refused
// with a clear error instead of exhausting the stack, the memory or the time of a match.
struct AssetLimits {
  // Arrays and objects inside one another, counted from the document's top.
  static constexpr size_t kMaxJsonDepth = 512;
  // Any string or object key, in bytes (names, tags, paths).
  static constexpr size_t kMaxStringBytes = 4096;
  // Largest absolute object position or scale component a file may give.
  static constexpr float kMaxCoordinate = 1.0e6f;
};

}  // namespace platform
