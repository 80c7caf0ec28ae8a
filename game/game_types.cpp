// Registers the game's components, data assets and the operations scene files bind events to.
#include "game/game_types.h"

#include "game/characters/character_actions.h"
#include "game/characters/character_names.h"
#include "game/characters/character_settings.h"
#include "game/characters/water_gallon.h"
#include "game/characters/water_jet.h"
#include "game/match/grid_element.h"
#include "game/match/tile_states/grid_element_controller.h"
#include "game/match/grid_generator.h"
#include "game/match/level_char_settings.h"
#include "game/match/level_difficulty.h"
#include "game/match/level_manager.h"
#include "game/match/level_settings.h"
#include "game/match/map.h"
#include "game/opponents/opponents_types.h"
#include "game/presentation/camera_follow.h"
#include "game/presentation/camera_framing.h"
#include "game/presentation/camera_rotate.h"
#include "game/presentation/leaderboard_item.h"
#include "game/presentation/level_label.h"
#include "game/presentation/pause_menu.h"
#include "game/presentation/reload.h"
#include "game/presentation/ui_manager.h"
#include "game/presentation/water_gauge.h"
#include "platform/assets/type_registry.h"

namespace game {

// Fills the caller's registry in two kinds of entry: types first, then named operations on some of
// them. The opponents' types are added by their own function at the end.
void RegisterGameTypes(platform::TypeRegistry& registry) {
  // Match core.
  registry.Register<LevelManager>();
  registry.Register<GridGenerator>();
  registry.Register<Map>();
  // Scene data for this type must fill one layer per state and set the mesh, because its OnCreate
  // throws otherwise.
  registry.Register<GridElement>();
  registry.Register<GridElementController>();
  registry.Register<LevelCharSettings>();
  registry.Register<LevelSettings>();
  registry.Register<LevelDifficulty>();

  // Characters.
  registry.Register<CharacterActions>();
  // Needs a CharacterActions on its own object or an ancestor; without one its OnStart throws.
  registry.Register<WaterJet>();
  registry.Register<WaterGallon>();
  registry.Register<CharacterSettings>();
  registry.Register<CharacterNames>();

  // Presentation.
  registry.Register<UIManager>();
  registry.Register<PauseMenu>();
  registry.Register<LeaderboardItem>();
  registry.Register<Reload>();
  registry.Register<CameraFollow>();
  registry.Register<CameraFraming>();
  registry.Register<CameraRotate>();
  registry.Register<LevelLabel>();
  registry.Register<WaterGauge>();

  // The quoted string is the name under which an operation is registered. It is separate from the
  // C++ name, so renaming the method leaves it unchanged, while editing the string breaks whatever
  // looks the operation up by the old one.
  registry.RegisterMethod<Reload>("ReloadScene", &Reload::ReloadScene);
  registry.RegisterMethod<UIManager>("WinGame", &UIManager::WinGame);
  registry.RegisterMethod<PauseMenu>("Pause", &PauseMenu::Pause);
  registry.RegisterMethod<PauseMenu>("Resume", &PauseMenu::Resume);
  registry.RegisterMethod<UIManager>("LoseGame", &UIManager::LoseGame);
  registry.RegisterMethod<UIManager>("TryAgain", &UIManager::TryAgain);
  // Takes a flag, true to show the gallon hint and false to hide it, so a binding has to supply a
  // value.
  registry.RegisterMethod<UIManager>("SetGallonFill", &UIManager::SetGallonFill);
  registry.RegisterMethod<Map>("ActivateMap", &Map::ActivateMap);
  // More than a switch: every call refills the tank, clears the character's gallons, starts
  // another lift and, where effects are drawn, spawns a new beam, even when the jet is already on.
  registry.RegisterMethod<WaterJet>("ActivateJet", &WaterJet::ActivateJet);
  registry.RegisterMethod<CharacterActions>("ClearGallons", &CharacterActions::ClearGallons);
  registry.RegisterMethod<CharacterActions>("Die", &CharacterActions::Die);

  RegisterOpponentTypes(registry);
}

}  // namespace game
