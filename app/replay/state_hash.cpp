/*
 * Digests the live match into one 32-bit FNV-1a value per part of its state. Compute first gives
 * every part the digest of no data, lets HashCharacters and HashBoard overwrite theirs when a
 * level is live, then adds the phase, the timer and the random generator's state. Each part has
 * its own Fnv, so a difference in one does not spread to the others. The values depend on the
 * order of the Add calls, so moving or adding one breaks comparison with values computed before.
 */
#include "app/replay/state_hash.h"

#include <cstring>
#include <exception>

#include "game/characters/character_actions.h"
#include "game/characters/water_jet.h"
#include "game/match/grid_element.h"
#include "game/match/grid_generator.h"
#include "game/match/level_manager.h"
#include "game/presentation/ui_manager.h"
#include "platform/core/random.h"

namespace app {
namespace {

// Indexed by Part, so the order must follow the enum; PartFromName searches the same table.
constexpr const char* kPartNames[StateHash::kPartCount] = {"positions", "tanks", "tiles", "owners",
                                                           "land",      "phase", "timer", "random"};

// 64-bit FNV-1a, folded to 32 bits when read.
class Fnv {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      value_ ^= bytes[i];
      value_ *= 0x100000001b3ull;
    }
  }
  template <typename T>
  void Add(const T& value) {
    // Takes the object's raw bytes, so T must have no padding and no pointers, and 0.0f and -0.0f
    // hash differently.
    Bytes(&value, sizeof value);
  }
  void Add(const platform::Vec3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  // With nothing added this gives 0x84222325 ^ 0xcbf29ce4 = 0x4fd0bfc1.
  uint32_t Folded() const { return static_cast<uint32_t>(value_ ^ (value_ >> 32)); }

 private:
  uint64_t value_ = 0xcbf29ce484222325ull;
};

// The index of `record` in the cast list, or -1 (none, or someone not in the cast).
int32_t CastIndex(const game::LevelManager& level, const game::CharacterActions* record) {
  if (!record) return -1;
  for (size_t i = 0; i < level.characters.size(); ++i) {
    if (level.characters[i].Get() == record) return static_cast<int32_t>(i);
  }
  // Someone outside the cast gets -2, which hashes differently from the -1 of no record.
  return -2;
}

void HashCharacters(const game::LevelManager& level, StateHash::Parts& parts) {
  Fnv positions, tanks, land;
  for (const auto& entry : level.characters) {
    const game::CharacterActions* record = entry.Get();  // dead records stay readable
    if (!record) {
      // An empty cast slot still leaves a mark, so a missing character changes the land digest.
      land.Add(int32_t{-1});
      continue;
    }
    land.Add(record->conqueredLand);
    land.Add(record->dead);
    if (entry) {
      positions.Add(record->GetTransform().Root()->LocalPosition());
      for (const auto& gallon : record->waterGallons) {
        if (gallon) positions.Add(gallon->Position());
      }
    } else {
      // A dead character's transform is not touched; the marker keeps the next character's values
      // from sliding into its place.
      positions.Add(int32_t{-1});
    }
    if (const game::WaterJet* jet = record->jet.Live()) {
      tanks.Add(jet->Quantity());
      tanks.Add(jet->ActiveJet());
    } else {
      tanks.Add(int32_t{-1});
    }
  }
  parts[StateHash::kPositions] = positions.Folded();
  parts[StateHash::kTanks] = tanks.Folded();
  parts[StateHash::kLand] = land.Folded();
}

void HashBoard(const game::LevelManager& level, StateHash::Parts& parts) {
  Fnv tiles, owners;
  const game::GridGenerator* board = game::GridGenerator::Live();
  if (board && board->Built()) {
    try {
      for (int32_t id = 0; id < board->NumberOfHexagons(); ++id) {
        const game::GridElement& tile = board->GetGridElement(id);
        tiles.Add(tile.currentState);
        tiles.Add(tile.WateringTime());
        // Owners go in as cast indices, not as addresses, which would differ between runs.
        owners.Add(CastIndex(level, tile.currentCharacter.Get()));
        for (size_t i = 0; i < tile.layers.size(); ++i) owners.Add(CastIndex(level, tile.layers.Owner(i).Get()));
      }
    } catch (const std::exception&) {
      tiles.Add(int32_t{-1});  // a board with holes: its shape is all that can be compared
    }
  }
  parts[StateHash::kTiles] = tiles.Folded();
  parts[StateHash::kOwners] = owners.Folded();
}

}  // namespace

const char* StateHash::PartName(int part) {
  return part >= 0 && part < kPartCount ? kPartNames[part] : "?";
}

int StateHash::PartFromName(const char* name) {
  for (int part = 0; part < kPartCount; ++part) {
    if (std::strcmp(name, kPartNames[part]) == 0) return part;
  }
  return -1;
}

StateHash::Parts StateHash::Compute() {
  Parts parts{};
  Fnv empty;
  parts.fill(empty.Folded());
  if (const game::LevelManager* level = game::LevelManager::Live()) {
    HashCharacters(*level, parts);
    HashBoard(*level, parts);
    Fnv phase;
    phase.Add(level->gameState);
    parts[kPhase] = phase.Folded();
  }
  if (const game::UIManager* ui = game::UIManager::InstanceRef().Live()) {
    Fnv timer;
    timer.Add(ui->RemainingTime());
    parts[kTimer] = timer.Folded();
  }
  Fnv random;
  random.Add(platform::Random::Shared().GetState());
  parts[kRandom] = random.Folded();
  return parts;
}

}  // namespace app
