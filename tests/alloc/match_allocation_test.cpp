// A running match allocates only when something is spawned or destroyed: every other physics step
// and frame (the autopilot's input included) reuses what it has.
#include <gtest/gtest.h>

#include <cstdio>

#include "allocation_counter.h"
#include "app/game_setup.h"
#include "app/sim/headless_game.h"
#include "game/match/level_manager.h"
#include "platform/core/log.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace {

// Added last, so its late tick runs after every other one and before the deferred destroys: it
// sees the objects spawned during the frame, and the frame's end shows the ones destroyed.
class SpawnWatch : public platform::Component {
 public:
  void OnLateFrame() override { countAtLateFrame = GetScene().ObjectCount(); }
  size_t countAtLateFrame = 0;
};

struct Tally {
  int quietFrames = 0;
  int busyFrames = 0;
  size_t quietAllocations = 0;
  size_t busyAllocations = 0;
};

// Where counting stops: before the verdict's frame (it starts the end panels' animations), after
// it, or not at all.
enum class Until { BeforeTheVerdict, TheVerdict, TheLastFrame };

// Plays up to `frames` frames and tells apart those that spawn or destroy objects.
Tally PlayAndCount(app::HeadlessGame& game, SpawnWatch& watch, int frames, Until until = Until::BeforeTheVerdict) {
  Tally tally;
  platform::Scene& scene = *game.Scenes().ActiveScene();
  for (int i = 0; i < frames; ++i) {
    if (until != Until::TheLastFrame && app::HeadlessGame::MatchOver()) break;
    const size_t before = scene.ObjectCount();
    alloc_test::AllocationWindow window;
    game.RunFrame();
    const size_t allocations = window.Allocations();
    if (until == Until::BeforeTheVerdict && app::HeadlessGame::MatchOver()) break;
    const bool busy = watch.countAtLateFrame != before || scene.ObjectCount() != watch.countAtLateFrame;
    (busy ? tally.busyFrames : tally.quietFrames) += 1;
    (busy ? tally.busyAllocations : tally.quietAllocations) += allocations;
  }
  return tally;
}

TEST(MatchAllocations, FramesThatSpawnAndDestroyNothingAllocateNothing) {
  platform::Log::SetQuiet(true);
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    app::HeadlessGame::Setup setup;
    setup.assetFolder = app::GameSetup::DefaultAssetFolder();
    setup.seed = seed;
    app::HeadlessGame game(setup);
    SpawnWatch& watch = game.Scenes().ActiveScene()->CreateObject("spawn watch").AddComponent<SpawnWatch>();
    // Warm-up: 20 s of play grow every list, grid cell and string to its working size.
    constexpr int kWarmUpFrames = 20 * 60;
    // Then the rest of the match, to the verdict: deaths, gallon drops and pickups included.
    constexpr int kMeasuredFrames = 200 * 60;
    game.RunFrames(kWarmUpFrames);
    ASSERT_FALSE(app::HeadlessGame::MatchOver()) << "seed " << seed << ": the match ended in the warm-up";
    const Tally tally = PlayAndCount(game, watch, kMeasuredFrames);
    EXPECT_TRUE(app::HeadlessGame::MatchOver()) << "seed " << seed << ": measured to the verdict";
    std::printf("seed %llu: %d quiet frames, %d frames spawning or destroying (%zu allocations there)\n",
                static_cast<unsigned long long>(seed), tally.quietFrames, tally.busyFrames,
                tally.busyAllocations);
    EXPECT_GT(tally.quietFrames, tally.busyFrames) << "seed " << seed;
    EXPECT_EQ(tally.quietAllocations, 0u) << "seed " << seed;
  }
  platform::Log::SetQuiet(false);
}

}  // namespace

namespace {

// Whole matches, from their first physics step to the end panel's fade (the verdict, the panels
// and their tweens included): only frames that spawn or destroy objects allocate, headless and
// drawn. The first match of each kind is played unmeasured: it fills the pools every scene shares
// (tween tasks, routine frames, spawned copies' storage).
TEST(MatchAllocations, WholeMatchesAllocateOnlyInFramesThatSpawnOrDestroy) {
  platform::Log::SetQuiet(true);
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u}) {
    const bool warmUp = seed == 1u || seed == 6u;
    app::HeadlessGame::Setup setup;
    setup.assetFolder = app::GameSetup::DefaultAssetFolder();
    setup.seed = seed;
    // The last two play as a drawn game does: effects and beams included.
    setup.presentation = seed >= 6u;
    app::HeadlessGame game(setup);
    SpawnWatch& watch = game.Scenes().ActiveScene()->CreateObject("spawn watch").AddComponent<SpawnWatch>();
    // The first frame builds the board, the second runs the first physics step (the broad phase
    // sizes its grid); from then on only spawning and destroying may allocate.
    game.RunFrames(2);
    alloc_test::AllocationCounter::SetTracing(true);
    const Tally play = PlayAndCount(game, watch, 200 * 60, Until::TheVerdict);
    // The end panel fades in before the autopilot presses its button (that reloads the scene).
    const int endFrames = static_cast<int>(app::Autopilot::kEndPanelDelay / app::HeadlessGame::kFrameStep) - 1;
    const Tally end = PlayAndCount(game, watch, endFrames, Until::TheLastFrame);
    alloc_test::AllocationCounter::SetTracing(false);
    std::printf("seed %llu: %zu allocations in %d frames spawning or destroying, %zu in %d others\n",
                static_cast<unsigned long long>(seed), play.busyAllocations + end.busyAllocations,
                play.busyFrames + end.busyFrames, play.quietAllocations + end.quietAllocations,
                play.quietFrames + end.quietFrames);
    EXPECT_TRUE(app::HeadlessGame::MatchOver()) << "seed " << seed;
    if (!warmUp) {
      EXPECT_EQ(play.quietAllocations + end.quietAllocations, 0u) << "seed " << seed;
    }
  }
  platform::Log::SetQuiet(false);
}

}  // namespace

namespace {

// Once a process has played a match, the matches after it allocate nothing at all from their
// second frame to the end panel's fade, spawning, picking up, clearing and dying included: what
// they make, they build into what the matches before left (tick lists, event lists and copies'
// storage keep their room across scenes). Each game plays three matches; only the very first
// match is unmeasured. Every character's gallons are made while its match loads, so a match with
// more of them out at once than any before (seed 2's third) builds none in play either.
TEST(MatchAllocations, MatchesAfterAProcesssFirstAllocateNothingAfterTheirFirstFrame) {
  platform::Log::SetQuiet(true);
  constexpr int kMatchFrames = 200 * 60;
  const int endFrames = static_cast<int>(app::Autopilot::kEndPanelDelay / app::HeadlessGame::kFrameStep) - 1;
  bool first = true;
  for (const uint64_t seed : {1u, 2u, 3u, 5u}) {
    app::HeadlessGame::Setup setup;
    setup.assetFolder = app::GameSetup::DefaultAssetFolder();
    setup.seed = seed;
    app::HeadlessGame game(setup);
    for (int match = 1; match <= 3; ++match) {
      // The first frame builds the board, the second runs the first physics step.
      game.RunFrames(2);
      alloc_test::AllocationCounter::SetTracing(!first);
      alloc_test::AllocationWindow window;
      int frames = 0;
      while (!app::HeadlessGame::MatchOver() && frames < kMatchFrames) {
        game.RunFrame();
        ++frames;
      }
      game.RunFrames(endFrames);
      const size_t allocations = window.Allocations();
      alloc_test::AllocationCounter::SetTracing(false);
      std::printf("seed %llu, match %d: %zu allocations in %d frames\n", static_cast<unsigned long long>(seed), match,
                  allocations, frames + endFrames);
      ASSERT_TRUE(app::HeadlessGame::MatchOver()) << "seed " << seed << ", match " << match;
      if (!first) {
        EXPECT_EQ(allocations, 0u) << "seed " << seed << ", match " << match;
      }
      first = false;
      const int loads = game.Scenes().LoadCount();
      game.AwaitNextMatch();
      ASSERT_GT(game.Scenes().LoadCount(), loads) << "seed " << seed << ", match " << match;
    }
  }
  platform::Log::SetQuiet(false);
}

}  // namespace
