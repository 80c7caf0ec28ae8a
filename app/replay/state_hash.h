#pragma once

#include <array>
#include <cstdint>

namespace app {

// Fingerprints of the running match, one per part of its state, so that a replay can be checked
// against the recording step by step and a difference named by what differs. Floats are hashed
// by their bits: two runs agree only when they agree exactly. Allocation-free.
class StateHash {
 public:
  enum Part : int {
    kPositions,  // character roots and their gallons
    kTanks,      // each jet's water left and whether it flies
    kTiles,      // each tile's state and watering timer
    kOwners,     // each tile's owner per state and the character watering it
    kLand,       // each character's conquered land and dead flag
    kPhase,      // the match phase
    kTimer,      // the match time left
    kRandom,     // the shared generator's state
    kPartCount
  };
  using Parts = std::array<uint32_t, kPartCount>;

  static const char* PartName(int part);
  // The part named `name`, or -1.
  static int PartFromName(const char* name);

  // The parts of the match that is running now (the live singletons and the shared generator);
  // without a match every part but the generator's hashes nothing.
  static Parts Compute();
};

}  // namespace app
