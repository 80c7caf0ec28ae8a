// Registers the opponent brains and the player's movement and control components.
#include "game/opponents/opponents_types.h"

#include "game/characters/character_movement.h"
#include "game/characters/controller.h"
#include "game/characters/player_controller.h"
#include "game/opponents/basic_ai.h"
#include "game/opponents/opponent_state_manager.h"
#include "platform/assets/type_registry.h"

namespace game {

void RegisterOpponentTypes(platform::TypeRegistry& registry) {
  // Each class is given as a template argument, so its header has to be included above.
  registry.Register<OpponentStateManager>();
  registry.Register<BasicAI>();
  registry.Register<CharacterMovement>();
  registry.Register<PlayerController>();
  registry.Register<Controller>();
  // The registered name is a plain string beside the member pointer. Renaming the method in C++
  // does not change the string, so whoever edits one has to decide about the other; the compiler
  // checks only the pointer.
  registry.RegisterMethod<PlayerController>("ResetPosition", &PlayerController::ResetPosition);
  registry.RegisterMethod<PlayerController>("SetAnimationState",
                                            &PlayerController::SetAnimationState);
  registry.RegisterMethod<PlayerController>("SetControllable", &PlayerController::SetControllable);
  registry.RegisterMethod<PlayerController>("SetAcceleration", &PlayerController::SetAcceleration);
}

}  // namespace game
