// Whole headless matches and single steps of a running match, through the same set-up as
// `hexgrove sim` (real scene files, autopilot on scripted input).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_setup.h"
#include "app/sim/headless_game.h"
#include "game/match/grid_generator.h"
#include "game/match/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace app {
namespace {

// -1 keeps the scene file's value (its 12 x 12 board and 5 opponents at their own places).
HeadlessGame::Setup MatchSetup(int board, int opponents, uint64_t seed) {
  HeadlessGame::Setup setup;
  setup.assetFolder = GameSetup::DefaultAssetFolder();
  setup.seed = seed;
  setup.overrides.board = board;
  setup.overrides.opponents = opponents;
  return setup;
}

// A whole 120 s match at 12 x 12 with 6 characters, from the loaded scene to the verdict. The
// seed is one whose match runs its full time (the player survives to the time-out).
void BM_WholeMatch(benchmark::State& state) {
  platform::Log::SetQuiet(true);
  int frames = 0;
  double gameSeconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<HeadlessGame>(MatchSetup(-1, -1, 3));
    state.ResumeTiming();
    const MatchResult result = game->PlayMatch(1);
    benchmark::DoNotOptimize(result.tiles);
    state.PauseTiming();
    gameSeconds += result.gameTime;
    frames += static_cast<int>(platform::Time::FrameCount());
    game.reset();
    state.ResumeTiming();
  }
  state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["us_per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
  platform::Log::SetQuiet(false);
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond);

// Loading the match scene: files parsed, scene built, board laid by the first frame.
void BM_LoadMatch(benchmark::State& state) {
  platform::Log::SetQuiet(true);
  for (auto _ : state) {
    HeadlessGame game(MatchSetup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1));
    game.RunFrame();
    benchmark::DoNotOptimize(game.Scenes().ActiveScene());
  }
  platform::Log::SetQuiet(false);
}
BENCHMARK(BM_LoadMatch)->Args({-1, -1})->Args({100, 50})->Unit(benchmark::kMillisecond);

// A later match's load in the same game, as between the matches of `hexgrove sim`: the old scene
// ends, the new one is built and its board laid by the first frame.
void BM_ReloadMatch(benchmark::State& state) {
  platform::Log::SetQuiet(true);
  HeadlessGame game(MatchSetup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1));
  game.RunFrame();
  for (auto _ : state) {
    game.Scenes().LoadNow(0);
    game.RunFrame();
    benchmark::DoNotOptimize(game.Scenes().ActiveScene());
  }
  platform::Log::SetQuiet(false);
}
BENCHMARK(BM_ReloadMatch)->Args({-1, -1})->Args({100, 50})->Unit(benchmark::kMillisecond);

// One physics step plus one frame of a match in play (a frame as long as the physics step runs
// exactly one of each). The match is kept from ending on time; a verdict (the player drowned)
// starts a fresh one outside the timing. The 200 x 200 boards with 50 and with 100 opponents
// give the cost of board size alone (against 100 x 50) and of both grown together.
void BM_PhysicsStepAndFrame(benchmark::State& state) {
  platform::Log::SetQuiet(true);
  const int board = static_cast<int>(state.range(0));
  const int opponents = static_cast<int>(state.range(1));
  std::unique_ptr<HeadlessGame> game;
  float step = 0.02f;
  const auto start = [&] {
    game.reset();
    game = std::make_unique<HeadlessGame>(MatchSetup(board, opponents, 7));
    game::LevelManager::Live()->time = 1.0e6f;  // read by the HUD at its first activation
    step = game->Loop().Settings().physicsStep;
    game->RunFrames(3 * 60);  // the start tap, the lift and the first land taken
  };
  start();
  int restarts = 0;
  for (auto _ : state) {
    game->Loop().RunFrame(step);
    if (HeadlessGame::MatchOver()) {
      state.PauseTiming();
      ++restarts;
      start();
      state.ResumeTiming();
    }
  }
  state.counters["restarts"] = restarts;
  state.counters["tiles"] = game::GridGenerator::Live()->NumberOfHexagons();
  state.counters["characters"] = static_cast<double>(game::LevelManager::Live()->characters.size());
  game.reset();
  platform::Log::SetQuiet(false);
}
BENCHMARK(BM_PhysicsStepAndFrame)->Args({-1, -1})->Args({100, 50})->Args({200, 100})->Args({200, 50})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace app
