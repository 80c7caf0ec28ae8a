// Registers the game's components, data assets and the operations scene files bind events to.
#include "game/game_types.h"

#include "game/characters/character_actions.h"
#include "game/characters/character_names.h"
#include "game/characters/character_settings.h"
#include "game/characters/water_gallon.h"
#include "game/characters/water_jet.h"
#include "game/match/fortification_references.h"
#include "game/match/grid_element.h"
#include "game/match/grid_element_controller.h"
#include "game/match/grid_generator.h"
#include "game/match/level_char_settings.h"
#include "game/match/level_difficulty.h"
#include "game/match/level_manager.h"
#include "game/match/level_settings.h"
#include "game/match/map.h"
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

// The opponents' and the player movement's types register in their own folder.
void RegisterOpponentTypes(platform::TypeRegistry& registry);

// The quoted names are the keys that scene data uses for these types, apart from the C++ class
// names: renaming a class is harmless while its string stays, but changing a string cuts off the
// data saved under it. For WaterJet, GridElement, FortificationReferences and
// GridElementController the string also equals what TypeName() returns, so keep the two in step.
void RegisterGameTypes(platform::TypeRegistry& registry) {
  // Match core.
  registry.Register<LevelManager>("LevelManager");
  registry.Register<GridGenerator>("GridGenerator");
  registry.Register<Map>("Map");
  registry.Register<GridElement>("GridElement");
  registry.Register<FortificationReferences>("FortificationReferences");
  // Registered although it takes no part in the match, because its fields are kept for scene files
  // and those files name the type.
  registry.Register<GridElementController>("GridElementController");
  registry.Register<LevelCharSettings>("LevelCharSettings");
  registry.Register<LevelSettings>("LevelSettings");
  registry.Register<LevelDifficulty>("LevelDifficulty");

  // Characters.
  registry.Register<CharacterActions>("CharacterActions");
  registry.Register<WaterJet>("WaterJet");
  registry.Register<WaterGallon>("WaterGallon");
  registry.Register<CharacterSettings>("CharacterSettings");
  registry.Register<CharacterNames>("CharacterNames");

  // Presentation.
  registry.Register<UIManager>("UIManager");
  registry.Register<PauseMenu>("PauseMenu");
  registry.Register<LeaderboardItem>("LeaderboardItem");
  registry.Register<Reload>("Reload");
  registry.Register<CameraFollow>("CameraFollow");
  registry.Register<CameraFraming>("CameraFraming");
  registry.Register<CameraRotate>("CameraRotate");
  registry.Register<LevelLabel>("LevelLabel");
  registry.Register<WaterGauge>("WaterGauge");

  // Methods are bound by owner type and name, so an event reaches only the operations listed here.
  // A new button or event target needs its own line, and it must be public for its address to be
  // taken here: WaterJet::ActivateJet qualifies, while the private DeactivateJet does not.
  registry.RegisterMethod<Reload>("ReloadScene", &Reload::ReloadScene);
  registry.RegisterMethod<UIManager>("WinGame", &UIManager::WinGame);
  registry.RegisterMethod<PauseMenu>("Pause", &PauseMenu::Pause);
  registry.RegisterMethod<PauseMenu>("Resume", &PauseMenu::Resume);
  registry.RegisterMethod<UIManager>("LoseGame", &UIManager::LoseGame);
  registry.RegisterMethod<UIManager>("TryAgain", &UIManager::TryAgain);
  registry.RegisterMethod<UIManager>("SetGallonFill", &UIManager::SetGallonFill);
  registry.RegisterMethod<Map>("ActivateMap", &Map::ActivateMap);
  registry.RegisterMethod<WaterJet>("ActivateJet", &WaterJet::ActivateJet);
  registry.RegisterMethod<CharacterActions>("ClearGallons", &CharacterActions::ClearGallons);
  registry.RegisterMethod<CharacterActions>("Die", &CharacterActions::Die);

  // Passes on the same registry, so one call to RegisterGameTypes also covers the types from the
  // opponents' folder. Without this line, scene data naming those types would find nothing
  // registered by this function.
  RegisterOpponentTypes(registry);
}

}  // namespace game
