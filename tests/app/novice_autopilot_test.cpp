// The beginner in the player's seat: it plays whole matches reproducibly from the seed, its
// stick changes only on its look schedule and a reaction time after play begins, and it plays
// differently from the default autopilot.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/autopilot/novice_steering.h"
#include "app/game_setup.h"
#include "app/sim/headless_game.h"
#include "app/sim/sim_runner.h"
#include "game/match/level_manager.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace app {
namespace {

std::string Sim(bool novice, uint64_t seed) {
  SimOptions options;
  options.matches = 1;
  options.seed = seed;
  options.novice = novice;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(SimRunner(options).Run(out, err), 0) << err.str();
  return out.str();
}

TEST(NoviceAutopilot, RepeatsByteForByteFromTheSeedAndPlaysUnlikeTheDefault) {
  const std::string first = Sim(true, 5);
  EXPECT_EQ(first, Sim(true, 5));
  EXPECT_NE(first, Sim(true, 6));
  EXPECT_NE(first, Sim(false, 5));
}

TEST(NoviceAutopilot, ActsAReactionTimeAfterPlayStartsAndOnlyOnItsLookSchedule) {
  HeadlessGame::Setup setup;
  setup.assetFolder = GameSetup::DefaultAssetFolder();
  HeadlessGame game(setup);
  game.Pilot().SetSkill(Autopilot::Skill::Novice);
  double playSince = -1.0;
  std::vector<double> changes;  // times at which the held stick moved
  platform::Vec2 last(0.0f);
  bool held = false;
  for (int frame = 0; frame < 60 * 20 && !HeadlessGame::MatchOver(); ++frame) {
    game.RunFrame();
    const double now = platform::Time::SceneTime();
    if (playSince < 0.0 && game::LevelManager::IsPlaying()) playSince = now;
    if (!platform::Input::PointerHeld()) {
      held = false;
      continue;
    }
    const platform::Vec2 pointer = platform::Input::PointerPosition();
    if (held && pointer != last) changes.push_back(now);
    last = pointer;
    held = true;
  }
  ASSERT_GE(playSince, 0.0);
  ASSERT_GE(changes.size(), 5u);
  constexpr double kFrame = HeadlessGame::kFrameStep;
  EXPECT_GE(changes.front() - playSince, NoviceSteering::kReactionDelay - kFrame);
  for (size_t i = 1; i < changes.size(); ++i) {
    EXPECT_GE(changes[i] - changes[i - 1], NoviceSteering::kLookInterval - kFrame) << "change " << i;
  }
}

}  // namespace
}  // namespace app
