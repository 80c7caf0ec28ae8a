#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
class Scene;
}

namespace game {

// Raised when a freshly loaded scene lacks a name the game relies on; what() lists each one.
class SceneContractError : public std::runtime_error {
 public:
  SceneContractError(const std::string& scene, std::vector<std::string> violations);
  const std::vector<std::string>& Violations() const { return violations_; }

 private:
  std::vector<std::string> violations_;
};

// The names the game code looks things up by, checked once right after a scene is built (before
// any first activation): the "Player", "Opponent" and "Slide" tags, the "DeadPlayer", "Obstacle"
// and "UI" layers, the characters' animation parameters and the "Run" and "Jump" buttons. A
// mismatch would otherwise only show as a character that silently never dies, scores or animates.
class SceneContract {
 public:
  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kOpponentTag = "Opponent";
  static constexpr const char* kSlideTag = "Slide";

  // Every broken rule, one readable line each; empty when the scene keeps the contract.
  static std::vector<std::string> FindViolations(const platform::Scene& scene);
  // Throws SceneContractError naming every broken rule.
  static void Check(const platform::Scene& scene, const std::string& sceneName);
};

}  // namespace game
