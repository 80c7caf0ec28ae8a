/*
 * Asks the running scene manager to load the active index again; without a manager it throws
 * std::logic_error.
 */
#include "game/presentation/reload.h"

#include <stdexcept>

#include "platform/loop/scene_manager.h"

namespace game {

void Reload::ReloadScene() {
  platform::SceneManager* scenes = platform::SceneManager::Current();
  if (!scenes) throw std::logic_error("Reload: no scene manager is running");
  scenes->RequestLoad(scenes->ActiveIndex());
}

}  // namespace game
