// Whole seeded matches of the game's own scene with the autopilot in the player's seat: after
// every frame each character's land count equals the tiles it owns, dead or alive, and the
// shares never add up to more than the board.

#include <gtest/gtest.h>

#include <cstdint>

#include "app/sim/headless_game.h"
#include "app/sim/sim_runner.h"
#include "game/characters/character_actions.h"
#include "game/match/grid_element.h"
#include "game/match/grid_generator.h"
#include "game/match/level_manager.h"

namespace app {
namespace {

using game::GridElement;

TEST(LandCount, EveryCountEqualsTheTilesItOwnsAfterEveryFrame) {
  int deadOwnersSeen = 0;  // frames on which a dead character still owned land
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    HeadlessGame::Setup setup;
    setup.assetFolder = SimRunner::DefaultAssetFolder();
    setup.seed = seed;
    HeadlessGame game(setup);
    for (int match = 1; match <= 3; ++match) {
      game.Pilot().SetPressEndButtons(true);
      const float limit = Autopilot::kStartDelay + 130.0f;
      for (float t = 0.0f; t < limit && !HeadlessGame::MatchOver(); t += HeadlessGame::kFrameStep) {
        game.RunFrame();
        const game::LevelManager* level = game::LevelManager::Live();
        const game::GridGenerator* board = game::GridGenerator::Live();
        ASSERT_TRUE(level && board);
        int total = 0;
        for (const auto& entry : level->characters) {
          const game::CharacterActions* record = entry.Get();
          int owned = 0;
          for (int id = 0; id < board->NumberOfHexagons(); ++id) {
            const GridElement& tile = board->GetGridElement(id);
            owned += tile.layers.Owner(static_cast<size_t>(GridElement::State::Simple)).Get() == record;
          }
          ASSERT_EQ(record->conqueredLand, owned)
              << "match " << match << ", " << record->name << (record->dead ? " (dead)" : "");
          deadOwnersSeen += record->dead && owned > 0;
          total += record->conqueredLand;
        }
        ASSERT_LE(total, board->NumberOfHexagons()) << "match " << match;
      }
      ASSERT_TRUE(HeadlessGame::MatchOver()) << "match " << match;
      game.AwaitNextMatch();
    }
  }
  EXPECT_GT(deadOwnersSeen, 0) << "the matches should reach a dead character's land";
}

}  // namespace
}  // namespace app
