#include "game/match/land_share.h"

#include <cmath>

#include "game/characters/character_actions.h"

namespace game {

void LandShare::Rank(const std::vector<platform::Ref<CharacterActions>>& cast,
                     std::vector<platform::Ref<CharacterActions>>& ranked) {
  // Insertion sort: stable, in place, and the cast is small.
  ranked.assign(cast.begin(), cast.end());
  for (size_t i = 1; i < ranked.size(); ++i) {
    const platform::Ref<CharacterActions> moving = ranked[i];
    const int32_t land = moving.Get()->conqueredLand;
    size_t slot = i;
    while (slot > 0 && ranked[slot - 1].Get()->conqueredLand > land) {
      ranked[slot] = ranked[slot - 1];
      --slot;
    }
    ranked[slot] = moving;
  }
}

double LandShare::Percent(int32_t land, int32_t tiles) {
  if (tiles <= 0) return 0.0;
  const float share = (static_cast<float>(land) / static_cast<float>(tiles)) * 100.0f;
  // Two decimals, ties to even (the default rounding mode of nearbyint).
  return std::nearbyint(static_cast<double>(share) * 100.0) / 100.0;
}

}  // namespace game
