#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform {

// Parses JSON text into a document, refusing what the plain parser lets through: an object that
// names one key twice (the later value would silently win), nesting deeper than
// AssetLimits::kMaxJsonDepth and strings longer than AssetLimits::kMaxStringBytes.
class StrictJsonParser {
 public:
  struct Failure {
    std::string location;  // a JSON pointer, or "byte N" for a syntax error
    std::string reason;
  };

  // Fills `document` and returns true, or returns false with where and why in `failure`.
  static bool Parse(std::string_view text, nlohmann::json& document, Failure& failure);
  // Appends "/key" to a JSON pointer, escaping '~' and '/' as the pointer syntax requires.
  static void AppendSegment(std::string& pointer, std::string_view key);
};

}  // namespace platform
