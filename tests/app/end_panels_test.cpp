// The game's own scene, played headless to its end: under whichever end panel comes up, nothing
// that only serves play is left on screen, even with a finger still down.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/sim/headless_game.h"
#include "app/sim/sim_runner.h"
#include "framework/input/touch_joystick.h"
#include "game/presentation/pause_menu.h"
#include "game/presentation/ui_manager.h"
#include "platform/ui/components/button.h"
#include "platform/ui/components/rect_transform.h"

namespace app {
namespace {

TEST(EndPanels, HideTheHintTheJoystickAndThePauseButton) {
  int verdicts[3] = {0, 0, 0};
  // The first level (where the gallon hint shows) and the last (where matches are often lost).
  for (int run = 0; run < 8; ++run) {
    const uint64_t seed = 1 + static_cast<uint64_t>(run % 4);
    const int level = run < 4 ? -1 : 4;
    SCOPED_TRACE("seed " + std::to_string(seed) + ", level index " + std::to_string(level));
    HeadlessGame::Setup setup;
    setup.assetFolder = SimRunner::DefaultAssetFolder();
    setup.seed = seed;
    setup.overrides.level = level;
    HeadlessGame game(setup);
    game.Pilot().SetPressEndButtons(false);
    const MatchResult result = game.PlayMatch(1);
    ASSERT_TRUE(HeadlessGame::MatchOver());
    ++verdicts[static_cast<int>(result.verdict)];
    // A finger held down in the middle of the screen from now on.
    game.Loop().SetInputLatch([&game] { game.Input().SetPointer({540.0f, 1200.0f}, true); });
    game.RunFrames(90);

    const game::UIManager& ui = *game::UIManager::InstanceRef().Live();
    ASSERT_TRUE(ui.gallonFill);
    EXPECT_FALSE(ui.gallonFill->ActiveSelf()) << "the gallon hint";
    const framework::TouchJoystick* stick = framework::TouchJoystick::Instance();
    ASSERT_TRUE(stick && stick->joystick);
    EXPECT_FALSE(stick->joystick->GetSceneObject().ActiveSelf()) << "the joystick";
    const game::PauseMenu* pause = game::PauseMenu::InstanceRef().Live();
    ASSERT_TRUE(pause && pause->pauseButton);
    EXPECT_FALSE(pause->pauseButton->GetSceneObject().ActiveSelf()) << "the pause button";
  }
  EXPECT_GT(verdicts[static_cast<int>(MatchResult::Verdict::Win)], 0);
  EXPECT_GT(verdicts[static_cast<int>(MatchResult::Verdict::Lose)] +
                verdicts[static_cast<int>(MatchResult::Verdict::TryAgain)], 0);
}

}  // namespace
}  // namespace app
