/*
 * Shared helpers for the opponent states: they lift a target to flying height, move a root toward
 * it by one frame's step, and decide whether the player is close enough to attack. They keep no
 * data of their own, so the calling state passes in the root, the player's record and any turn
 * measurement. Control moves to another state only through AttackIfPlayerNear, which switches the
 * manager.
 */
#include "game/opponents/opponent_base_state.h"

#include <stdexcept>

#include "game/characters/character_actions.h"
#include "game/characters/water_jet.h"
#include "game/match/level_manager.h"
#include "game/opponents/heading_turn.h"
#include "game/opponents/opponent_state_manager.h"
#include "platform/core/time.h"
#include "platform/scene/transform.h"

namespace game {

using platform::Vec3;
namespace math = platform::math;

Vec3 OpponentBaseState::FlyingPointOf(const platform::Transform& transform) {
  const Vec3 position = transform.Position();
  return Vec3(position.x, kFlyingHeight, position.z);
}

void OpponentBaseState::StepToward(platform::Transform& root, const Vec3& point, float speed) {
  root.SetPosition(math::MoveTowards(root.Position(), point, speed * platform::Time::DeltaTime()));
}

void OpponentBaseState::StepToward(platform::Transform& root, const Vec3& point, float speed,
                                   const HeadingTurn& turn) {
  const Vec3 current = root.Position();
  const float step = speed * platform::Time::DeltaTime();
  // A length and direction measured for another pair of points would send the root the wrong way,
  // so without a matching measurement the step works them out itself.
  if (!turn.Measured(current, point)) {
    root.SetPosition(math::MoveTowards(current, point, step));
    return;
  }
  root.SetPosition(
      math::MoveTowardsAlong(current, point, turn.MeasuredLength(), turn.MeasuredUnit(), step));
}

bool OpponentBaseState::JetActive(const CharacterActions& character) {
  const WaterJet* jet = character.jet.Get();
  return jet && jet->ActiveJet();
}

void OpponentBaseState::AttackIfPlayerNear(OpponentStateManager& opponent,
                                           const CharacterActions& player) {
  const float distance =
      glm::distance(opponent.GetTransform().Position(), player.GetTransform().Position());
  // An opponent that never attacks reports -1, which no distance is under, so it needs no separate
  // test. With 6, a player on foot at 5.9 is attacked and one at exactly 6 is not. The switch
  // enters the attacking state before this returns.
  if (distance < opponent.AttackDistance() && !JetActive(player))
    opponent.SwitchState(opponent.Attacking);
}

platform::Ref<CharacterActions> OpponentBaseState::RequireMainCharacter() {
  const LevelManager* level = LevelManager::Live();
  if (!level || !level->mainCharacter.Get()) {
    throw std::runtime_error(
        "opponent states need the match's player character (LevelManager.mainCharacter)");
  }
  return level->mainCharacter;
}

}  // namespace game
