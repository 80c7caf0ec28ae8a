/*
 * Checks a level's difficulty values when the component is created, then writes those that are set
 * over the scene's own: match time on the level manager, drain rate on the jets, and speed, attack
 * distance and attack flag on the opponent brains. The scales multiply what is already there, so a
 * second Apply would scale the brains again.
 */
#include "game/match/level_difficulty.h"

#include <stdexcept>
#include <string>

#include "game/characters/character_actions.h"
#include "game/characters/water_jet.h"
#include "game/match/level_manager.h"
#include "game/opponents/opponent_state_manager.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace game {
namespace {

// A tank that lasts `seconds` drains this share of itself per second.
float DrainRate(float seconds) { return 1.0f / seconds; }

// The negated comparison also rejects NaN, which a plain `value <= 0` test would let through.
// kKeep is -1 and has to be excepted by name.
void CheckPositive(float value, const char* field) {
  if (value != LevelDifficulty::kKeep && !(value > 0.0f)) {
    throw std::invalid_argument(std::string("LevelDifficulty: '") + field + "' must be above 0 (or left out)");
  }
}

}  // namespace

void LevelDifficulty::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "matchTime", matchTime);
  Field(visitor, "playerTankSeconds", playerTankSeconds);
  Field(visitor, "opponentTankSeconds", opponentTankSeconds);
  Field(visitor, "opponentSpeedScale", opponentSpeedScale);
  Field(visitor, "attackDistanceScale", attackDistanceScale);
  Field(visitor, "attackers", attackers);
}

void LevelDifficulty::OnCreate() {
  CheckPositive(matchTime, "matchTime");
  CheckPositive(playerTankSeconds, "playerTankSeconds");
  CheckPositive(opponentTankSeconds, "opponentTankSeconds");
  if (!(opponentSpeedScale > 0.0f)) throw std::invalid_argument("LevelDifficulty: 'opponentSpeedScale' must be above 0");
  // Zero is allowed here, unlike for the speed scale: it brings the attack distance down to 0.
  if (!(attackDistanceScale >= 0.0f)) {
    throw std::invalid_argument("LevelDifficulty: 'attackDistanceScale' must not be negative");
  }
  LevelManager* level = LevelManager::Live();
  // This can run before the manager has become the live one, so the scene is searched as well.
  if (!level) level = GetScene().FindFirst<LevelManager>();
  if (!level) throw std::runtime_error("LevelDifficulty: the scene has no LevelManager");
  Apply(*level);
}

void LevelDifficulty::Apply(LevelManager& level) const {
  if (matchTime != kKeep) level.time = matchTime;
  int32_t attacking = 0;
  for (const auto& entry : level.characters) {
    CharacterActions* character = entry.Get();
    if (!character) continue;
    const bool player = character == level.mainCharacter.Get();
    const float tank = player ? playerTankSeconds : opponentTankSeconds;
    // A tank of 20 seconds gives a rate of 1 / 20 = 0.05. The kKeep test has to guard the
    // division's result: DrainRate(-1) would set a negative rate.
    if (WaterJet* jet = character->jet.Get(); jet && tank != kKeep) jet->rateOfDescent = DrainRate(tank);
    if (player) continue;
    // The brain is looked up on the parent of the character's transform; a character without one
    // there gets the tank setting only.
    const platform::Transform* root = character->GetTransform().Parent();
    auto* brain = root ? root->GetSceneObject().GetComponent<OpponentStateManager>() : nullptr;
    if (!brain) continue;
    brain->speed *= opponentSpeedScale;
    brain->attackDistance *= attackDistanceScale;
    // Counts the brains that attack, in list order. With attackers = 2 and three attacking brains,
    // the first two bring the count to 2 and the third is switched off. A brain that was not
    // attacking is never switched on, and a negative limit skips the test.
    if (brain->attackPlayer && attackers >= 0 && attacking >= attackers) brain->attackPlayer = false;
    if (brain->attackPlayer) ++attacking;
  }
}

}  // namespace game
