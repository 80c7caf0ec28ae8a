#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/ref.h"

namespace game {

class CharacterActions;

// The characters' shares of the board: their order by conquered land and their land as a
// percentage of the tiles. The ranking, the live leaderboard and the sim's report all take their
// numbers from here, so they cannot disagree. Nothing here allocates once `ranked` has the
// cast's capacity.
class LandShare {
 public:
  // `cast` by conquered land, ascending (last = most land), into `ranked`. Stable: tied
  // characters keep their cast order. Dead records stay readable and are ranked by their count.
  static void Rank(const std::vector<platform::Ref<CharacterActions>>& cast,
                   std::vector<platform::Ref<CharacterActions>>& ranked);
  // `land` as a share of `tiles` in percent, computed in single precision and rounded to two
  // decimals with exact halves to the even neighbour; 0 for a board without tiles.
  static double Percent(int32_t land, int32_t tiles);
};

}  // namespace game
