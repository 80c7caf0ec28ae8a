// Registers the level-flow components, data assets and bindable operations.
#include "framework/levels/levels_types.h"

#include "framework/levels/environment_manager.h"
#include "framework/levels/environments.h"
#include "framework/levels/game_level_data.h"
#include "framework/levels/game_levels_controller.h"
#include "platform/assets/type_registry.h"

namespace framework {

void RegisterLevelsTypes(platform::TypeRegistry& registry) {
  // The types are registered without a name argument, so the template argument alone tells the
  // registry which type is meant, unlike the operations below, which each pass a string.
  registry.Register<GameLevelsController>();
  registry.Register<EnvironmentManager>();
  registry.Register<GameLevelData>();
  registry.Register<Environments>();

  using Controller = GameLevelsController;
  // Each string is separate from the member pointer beside it, so renaming a C++ method leaves its
  // registered name as it was. A new controller operation needs its own line here.
  registry.RegisterMethod<Controller>("StartGameLevel", &Controller::StartGameLevel);
  registry.RegisterMethod<Controller>("WinGameLevel", &Controller::WinGameLevel);
  registry.RegisterMethod<Controller>("FailGameLevel", &Controller::FailGameLevel);
  registry.RegisterMethod<Controller>("CompleteGameLevel", &Controller::CompleteGameLevel);
  registry.RegisterMethod<Controller>("Reload", &Controller::Reload);
  // The analytics reports are registered on their own as well; the controller's getters and
  // SetServices are not.
  registry.RegisterMethod<Controller>("StartEvent", &Controller::StartEvent);
  registry.RegisterMethod<Controller>("CompleteEvent", &Controller::CompleteEvent);
  registry.RegisterMethod<Controller>("FailEvent", &Controller::FailEvent);
}

}  // namespace framework
