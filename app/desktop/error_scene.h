#pragma once

#include <string>
#include <string_view>

namespace platform {
class Scene;
}

namespace app {

// What the window shows instead of a match whose data is broken: the error, wrapped to the
// screen, on a plain background, so a player or a contributor sees why nothing plays.
class ErrorScene {
 public:
  static constexpr size_t kLineLength = 38;  // characters per line at the reference width

  static void Build(platform::Scene& scene, std::string_view message);
  // The message broken at spaces (or mid-word when a word is longer) into lines of at most
  // `width` characters, joined by newlines.
  static std::string Wrap(std::string_view message, size_t width);
};

}  // namespace app
