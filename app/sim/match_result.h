#pragma once

#include <string>
#include <vector>

namespace app {

// One character's standing when a match ended.
struct CharacterStanding {
  std::string name;
  int tiles = 0;        // conquered land
  double share = 0.0;   // percent of all tiles, as the leaderboard shows it
  bool dead = false;
  bool player = false;
};

// How one headless match ended.
struct MatchResult {
  enum class Verdict { Win, Lose, TryAgain, Unfinished };

  int match = 0;        // 1-based number within the run
  int level = 0;        // the level number shown to the player
  int levelIndex = 0;   // its index in the level list
  Verdict verdict = Verdict::Unfinished;
  // The player on a win; on a lose the rival that drowned the player; on a try-again (or an
  // unfinished match) the land leader among the living rivals.
  std::string winner;
  float gameTime = 0.0f;  // seconds of play
  int tiles = 0;          // tiles on the board
  std::vector<CharacterStanding> standings;  // in cast order

  static const char* VerdictName(Verdict verdict);
};

}  // namespace app
