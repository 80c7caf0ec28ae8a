/*
 * Both callbacks are empty, so running the component changes nothing.
 */
#include "game/characters/controller.h"

namespace game {

void Controller::OnStart() {}

void Controller::OnFrame() {}

}  // namespace game
