// The HUD writes its texts only when what they show changes; through whole matches they must still
// read as if they were formatted afresh every physics step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/sim/headless_game.h"
#include "game/characters/character_actions.h"
#include "game/match/grid_generator.h"
#include "game/match/land_share.h"
#include "game/match/level_manager.h"
#include "game/presentation/ui_manager.h"
#include "platform/core/log.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace game {
namespace {

// Added after the board is built, so it ticks after every other physics step. Within one step the
// sources may change after the HUD has read them (tiles tick after it), so a row may show either
// this step's standing or the previous step's; never an older or a wrong one.
class HudTextWatch : public platform::Component {
 public:
  void OnPhysicsStep() override {
    const LevelManager* level = LevelManager::Live();
    const UIManager* ui = UIManager::InstanceRef().Live();
    const GridGenerator* board = GridGenerator::Live();
    if (!level || !ui || !board) return;
    const std::vector<std::string> fresh = FreshRows(*level, *ui, board->NumberOfHexagons());
    if (LevelManager::IsPlaying()) {
      ++checkedSteps;
      for (size_t i = 0; i < fresh.size(); ++i) {
        const std::string& shown = ui->Rows()[i]->text->text;
        const bool current = shown == fresh[i];
        const bool previous = i < previous_.size() && shown == previous_[i];
        if (!current && !previous) Mismatch("row " + std::to_string(i) + " shows '" + shown + "', expected '" + fresh[i] + "'");
        rowsMatchingNow += current;
      }
      const std::string clock = UIManager::SecondsToMinutes(ui->RemainingTime());
      if (ui->RemainingTime() >= 0.0f && ui->timer->text != clock) {
        Mismatch("the timer shows '" + ui->timer->text + "', expected '" + clock + "'");
      }
    }
    previous_ = fresh;
  }

  int checkedSteps = 0;
  int rowsMatchingNow = 0;
  int mismatches = 0;
  std::string firstMismatch;

 private:
  void Mismatch(const std::string& what) {
    if (mismatches++ == 0) firstMismatch = "step " + std::to_string(checkedSteps) + ": " + what;
  }

  static std::vector<std::string> FreshRows(const LevelManager& level, const UIManager& ui, int32_t tiles) {
    std::vector<std::string> rows;
    const int32_t count = static_cast<int32_t>(ui.Rows().size());
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(level.charactersInOrder.size()); ++i) {
      const CharacterActions* character = level.charactersInOrder[static_cast<size_t>(i)].Get();
      rows.push_back(UIManager::LeaderboardText(count - i, LandShare::Percent(character->conqueredLand, tiles),
                                                character->name));
    }
    return rows;
  }

  std::vector<std::string> previous_;
};

TEST(HudText, ReadsAsFormattedAfreshEveryStepThroughWholeMatches) {
  platform::Log::SetQuiet(true);
  for (uint64_t seed : {1u, 3u, 4u}) {
    app::HeadlessGame::Setup setup;
    setup.assetFolder = app::GameSetup::DefaultAssetFolder();
    setup.seed = seed;
    setup.presentation = true;  // a headless game shows no rows
    app::HeadlessGame game(setup);
    game.RunFrame();  // the board and the rows are built
    auto& watch = game.Scenes().ActiveScene()->CreateObject("hud text watch").AddComponent<HudTextWatch>();
    game.PlayMatch(1);
    EXPECT_EQ(watch.mismatches, 0) << "seed " << seed << ", first at " << watch.firstMismatch;
    // Most steps show the standing of their own step: the check is not only ever the lagging one.
    EXPECT_GT(watch.checkedSteps, 1000) << "seed " << seed;
    EXPECT_GT(watch.rowsMatchingNow, watch.checkedSteps) << "seed " << seed;
  }
  platform::Log::SetQuiet(false);
}

}  // namespace
}  // namespace game
