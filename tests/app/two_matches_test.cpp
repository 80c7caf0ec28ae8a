// Two seeded matches of the game's own scene in one process, each in an engine context of its
// own, stepped frame by frame in turn: each ends exactly as it does when it runs alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/replay/state_hash.h"
#include "app/sim/headless_game.h"
#include "app/sim/sim_runner.h"
#include "platform/core/current_context_scope.h"
#include "platform/core/scoped_engine_context.h"

namespace app {
namespace {

constexpr float kFrameLimitSeconds = Autopilot::kStartDelay + 130.0f;

HeadlessGame::Setup SetupFor(uint64_t seed) {
  HeadlessGame::Setup setup;
  setup.assetFolder = SimRunner::DefaultAssetFolder();
  setup.seed = seed;
  return setup;
}

// How a match ended, down to the bits of its state.
struct Outcome {
  MatchResult result;
  StateHash::Parts hash{};
  int frames = 0;
};

Outcome Read(int frames) { return {HeadlessGame::ReadResult(1), StateHash::Compute(), frames}; }

// One step of a match; false once it is over (or cut off).
bool Step(HeadlessGame& game, int& frames) {
  if (HeadlessGame::MatchOver() || frames * HeadlessGame::kFrameStep >= kFrameLimitSeconds) return false;
  game.RunFrame();
  ++frames;
  return true;
}

Outcome PlayAlone(uint64_t seed) {
  platform::ScopedEngineContext context;
  HeadlessGame game(SetupFor(seed));
  int frames = 0;
  while (Step(game, frames)) {
  }
  return Read(frames);
}

// A match kept in its own engine context; everything it makes is made and ended in it.
struct IsolatedMatch {
  explicit IsolatedMatch(uint64_t seed) {
    platform::CurrentContextScope use(context);
    game = std::make_unique<HeadlessGame>(SetupFor(seed));
  }
  ~IsolatedMatch() {
    platform::CurrentContextScope use(context);
    game.reset();
  }
  bool Step() {
    platform::CurrentContextScope use(context);
    return app::Step(*game, frames);
  }
  Outcome Result() {
    platform::CurrentContextScope use(context);
    return Read(frames);
  }

  platform::EngineContext context;
  std::unique_ptr<HeadlessGame> game;
  int frames = 0;
};

void ExpectSame(const Outcome& together, const Outcome& alone) {
  EXPECT_EQ(together.frames, alone.frames);
  EXPECT_EQ(together.hash, alone.hash);
  EXPECT_EQ(together.result.verdict, alone.result.verdict);
  EXPECT_EQ(together.result.winner, alone.result.winner);
  EXPECT_EQ(together.result.gameTime, alone.result.gameTime);
  ASSERT_EQ(together.result.standings.size(), alone.result.standings.size());
  for (size_t i = 0; i < alone.result.standings.size(); ++i) {
    EXPECT_EQ(together.result.standings[i].name, alone.result.standings[i].name);
    EXPECT_EQ(together.result.standings[i].tiles, alone.result.standings[i].tiles) << i;
    EXPECT_EQ(together.result.standings[i].dead, alone.result.standings[i].dead) << i;
  }
}

TEST(TwoMatches, InterleavedInOneProcessEachEndsAsItDoesAlone) {
  const Outcome aloneFirst = PlayAlone(1);
  const Outcome aloneSecond = PlayAlone(2);
  ASSERT_NE(aloneFirst.hash, aloneSecond.hash) << "the seeds should make different matches";

  IsolatedMatch first(1);
  IsolatedMatch second(2);
  bool running = true;
  while (running) {
    const bool firstRan = first.Step();
    const bool secondRan = second.Step();
    running = firstRan || secondRan;
  }
  {
    SCOPED_TRACE("seed 1");
    ExpectSame(first.Result(), aloneFirst);
  }
  {
    SCOPED_TRACE("seed 2");
    ExpectSame(second.Result(), aloneSecond);
  }
}

}  // namespace
}  // namespace app
