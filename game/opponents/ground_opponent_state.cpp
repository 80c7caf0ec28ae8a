#include "game/opponents/ground_opponent_state.h"

#include "game/characters/character_actions.h"
#include "game/opponents/opponent_state_manager.h"
#include "platform/core/random.h"
#include "platform/scene/transform.h"

namespace game {

GroundOpponentState::GroundOpponentState(platform::Ref<CharacterActions> character, float speed)
    : character(std::move(character)), speed((speed + speed) / 3.0f) {}

void GroundOpponentState::ChooseGallon() {
  const auto& gallons = character->waterGallons;
  if (gallons.empty()) {
    target = nullptr;
    return;
  }
  // The list is not pruned: destroyed entries can be drawn again until a live one comes up.
  target = gallons[static_cast<size_t>(
      platform::Random::Shared().Range(0, static_cast<int>(gallons.size())))];
  if (target) targetPos = target->Position();
}

void GroundOpponentState::EnterState(OpponentStateManager& /*opponent*/) { ChooseGallon(); }

void GroundOpponentState::UpdateState(OpponentStateManager& opponent) {
  if (!target) ChooseGallon();
  // Nothing live drawn: stay put this frame and draw again on the next.
  if (!target) return;
  StepToward(opponent.GetTransform(), targetPos, speed, turn);
  ProcessCharacterRotation();
}

void GroundOpponentState::EnterTrigger(OpponentStateManager& /*opponent*/,
                                       platform::Collider& /*other*/) {}

void GroundOpponentState::ProcessCharacterRotation() {
  turn.Toward(character->GetTransform(), targetPos);
}

}  // namespace game
