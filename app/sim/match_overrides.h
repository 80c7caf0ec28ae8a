#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>
#include <string>

namespace app {

// A command-line choice that the scene cannot take (a level beyond the list, a board with no
// board object, opponents where the scene has none to copy).
class OverrideError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Command-line changes to the match scene file, applied to its JSON before it is parsed so the
// scene is built exactly as if the file said so: the board size, the number of opponents (copies
// of the file's opponents, cycling through them) and a forced level. -1 keeps the file's value.
class MatchOverrides {
 public:
  // Opponents stand on a ring around the board's centre, this fraction of the board size wide.
  static constexpr float kRingFraction = 0.35f;

  int board = -1;
  int opponents = -1;
  int level = -1;

  bool Empty() const { return board < 0 && opponents < 0 && level < 0; }

  // Whether the template file at a path makes an opponent (its root carries an
  // OpponentStateManager), for scene objects that instance a template.
  using TemplateTest = std::function<bool(const std::string& templatePath)>;

  // Rewrites `scene` (a scene file's document); throws OverrideError when it cannot. Objects that
  // instance a template count as opponents when `isOpponentTemplate` says their template makes one.
  void Apply(nlohmann::json& scene, const TemplateTest& isOpponentTemplate = nullptr) const;

 private:
  void ApplyToObjects(nlohmann::json& objects, const TemplateTest& isOpponentTemplate) const;
  void ApplyBoard(nlohmann::json& objects, int& boardSize) const;
  void ApplyOpponents(nlohmann::json& objects, const TemplateTest& isOpponentTemplate) const;
  void ApplyLevel(nlohmann::json& objects) const;
  void PlaceCharacters(nlohmann::json& objects, int boardSize, const TemplateTest& isOpponentTemplate) const;
};

}  // namespace app
