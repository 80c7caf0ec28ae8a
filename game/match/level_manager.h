#pragma once

#include <cstdint>
#include <iterator>
#include <vector>

#include "framework/foundation/singleton_component.h"
#include "game/characters/character_actions.h"
#include "game/characters/character_names.h"
#include "platform/assets/field_visitor.h"
#include "platform/scene/ref.h"

namespace game {

// The state of one match: its phase, the player's character, every character and their ranking
// by conquered land, and the match length. Names the opponents at creation; during play it
// re-ranks the characters every physics step and declares the win once only the player is alive.
class LevelManager : public framework::SingletonComponent<LevelManager> {
 public:
  enum class GameState : int32_t { Start = 0, Play = 1, Lose = 2, Win = 3 };

  static constexpr int kTargetFrameRate = 60;

  static constexpr const char* kTypeName = "LevelManager";

  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;

  // The live manager of the running scene, or nullptr.
  static LevelManager* Live() { return InstanceRef().Live(); }
  // Whether the running match is in play (false without a live manager).
  static bool IsPlaying() {
    const LevelManager* manager = Live();
    return manager && manager->gameState == GameState::Play;
  }
  // Whether `character` is the running match's player character.
  static bool IsMainCharacter(const platform::Ref<CharacterActions>& character);

  int32_t NumberOfCharacters() const { return numberOfCharacters; }

  GameState gameState = GameState::Start;  // written only by the HUD
  platform::Ref<CharacterActions> mainCharacter;
  std::vector<platform::Ref<CharacterActions>> characters;  // fixed order; breaks ranking ties
  // `characters` by conquered land, ascending (last = most land); stable.
  std::vector<platform::Ref<CharacterActions>> charactersInOrder;
  static constexpr float kMaxMatchSeconds = 86400.0f;  // longest match a file may set
  float time = 120.0f;  // match length, seconds
  platform::AssetRef<CharacterNames> characterNames;

 private:
  void NameOpponents();
  void SortCharacters();
  void CheckForDeaths();

  int32_t numberOfCharacters = 0;
};

}  // namespace game

namespace platform {

template <>
struct EnumTraits<game::LevelManager::GameState> {
  static EnumInfo Info() {
    static const EnumEntry entries[] = {{"Start", 0}, {"Play", 1}, {"Lose", 2}, {"Win", 3}};
    return {entries, std::size(entries)};
  }
};

}  // namespace platform
