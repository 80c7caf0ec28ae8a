#pragma once

#include <cstdint>

#include "platform/assets/field_visitor.h"
#include "platform/scene/component.h"

namespace game {

class LevelManager;

// How hard a level plays, as part of the level's own objects: the match length, how long the
// tanks last and how fierce the opponents are. Every value is optional; one left out (or at its
// "keep" value) leaves the scene's own setting alone, so a level without this component plays
// as the scene says. The level's objects are loaded while the match scene is being created, so
// this applies its values at its own creation, before the match, the jets and the opponents
// take their first look at them.
class LevelDifficulty : public platform::Component {
 public:
  static constexpr float kKeep = -1.0f;

  static constexpr const char* kTypeName = "LevelDifficulty";

  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnCreate() override;

  // Applies the values to the match that `level` runs.
  void Apply(LevelManager& level) const;

  // Editor-set; kKeep (or 1 for the scales) keeps the scene's value.
  float matchTime = kKeep;            // seconds
  float playerTankSeconds = kKeep;    // seconds a full tank lasts the player
  float opponentTankSeconds = kKeep;  // seconds a full tank lasts each opponent
  float opponentSpeedScale = 1.0f;    // factor on every opponent's speed
  float attackDistanceScale = 1.0f;   // factor on the distance at which opponents attack
  int32_t attackers = -1;             // at most this many opponents (in scene order) attack; -1 all
};

}  // namespace game
