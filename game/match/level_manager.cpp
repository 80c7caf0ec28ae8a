#include "game/match/level_manager.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/match/land_share.h"
#include "game/presentation/camera_follow.h"
#include "game/presentation/ui_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace game {

void LevelManager::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "gameState", gameState);
  Field(visitor, "mainCharacter", mainCharacter);
  Field(visitor, "characters", characters);
  // Seconds of a match; a negative time would count the timer the wrong way.
  platform::FieldInRange(visitor, "time", time, 0.0f, kMaxMatchSeconds);
  Field(visitor, "characterNames", characterNames);
}

bool LevelManager::IsMainCharacter(const platform::Ref<CharacterActions>& character) {
  const LevelManager* manager = Live();
  return manager && character && character == manager->mainCharacter;
}

void LevelManager::OnCreate() {
  SingletonComponent<LevelManager>::OnCreate();
  // An unset entry would be dereferenced by every ranking; drop it and fail the load loudly.
  const auto unset = std::erase_if(characters, [](const auto& entry) { return !entry; });
  numberOfCharacters = static_cast<int32_t>(characters.size());
  SortCharacters();
  if (unset > 0) {
    throw std::invalid_argument("LevelManager: " + std::to_string(unset) +
                                " entries of 'characters' are not set");
  }
  NameOpponents();
}

void LevelManager::NameOpponents() {
  size_t opponents = 0;
  for (const auto& character : characters) opponents += character == mainCharacter ? 0 : 1;
  if (opponents == 0) return;
  if (!characterNames || characterNames->names.empty()) {
    throw std::invalid_argument("LevelManager: the 'characterNames' pool is empty but the match has " +
                                std::to_string(opponents) + " opponents to name");
  }
  // Each opponent draws from the names nobody in this match has yet, so no name appears twice
  // while the pool has enough distinct names; a smaller pool starts over once it runs out.
  std::vector<std::string> distinct;
  for (const std::string& name : characterNames->names) {
    CharacterActions::RequireNameLength(name, "LevelManager: 'characterNames'");
    if (std::find(distinct.begin(), distinct.end(), name) == distinct.end()) distinct.push_back(name);
  }
  if (distinct.size() < opponents) {
    platform::Log::Info("LevelManager: the name pool holds " + std::to_string(distinct.size()) +
                        " distinct names for " + std::to_string(opponents) +
                        " opponents, so some share a name");
  }
  std::vector<std::string> unused;
  for (const auto& character : characters) {
    if (character == mainCharacter) continue;
    if (unused.empty()) unused = distinct;
    const auto k = static_cast<size_t>(
        platform::Random::Shared().Range(0, static_cast<int>(unused.size())));
    character->name = unused[k];
    unused.erase(unused.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

void LevelManager::OnStart() {
  platform::Time::SetTargetFrameRate(kTargetFrameRate);
  CameraFollow* follow = CameraFollow::InstanceRef().Live();
  if (follow && mainCharacter) follow->target = mainCharacter->GetTransform().Parent();
}

void LevelManager::OnPhysicsStep() {
  if (gameState != GameState::Play) return;
  SortCharacters();
  CheckForDeaths();
}

void LevelManager::SortCharacters() { LandShare::Rank(characters, charactersInOrder); }

void LevelManager::CheckForDeaths() {
  int32_t alive = numberOfCharacters;
  for (const auto& character : characters) alive -= character.Get()->dead ? 1 : 0;
  if (alive != 1) return;
  if (UIManager* ui = UIManager::InstanceRef().Live()) {
    ui->WinGame();
  } else {
    gameState = GameState::Win;  // no HUD to show it; the match still ends
  }
}

}  // namespace game
