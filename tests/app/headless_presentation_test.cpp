// A headless game leaves out the work that only feeds the picture (effects, water beams) and
// plays the very same match as one that does it.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_setup.h"
#include "app/replay/state_hash.h"
#include "app/sim/headless_game.h"
#include "platform/core/log.h"
#include "platform/render/components/particle_effect.h"
#include "platform/render/components/water_beam_effect.h"
#include "platform/scene/scene.h"

namespace app {
namespace {

struct MatchTrace {
  std::vector<StateHash::Parts> steps;  // the match's state after every frame
  int framesWithPictureWork = 0;        // frames ending with an effect or a beam showing
};

int ShowingPictureWork(const platform::Scene& scene) {
  int showing = 0;
  for (const platform::Component* component : scene.LiveComponents()) {
    const bool picture = dynamic_cast<const platform::ParticleEffect*>(component) ||
                         dynamic_cast<const platform::WaterBeamEffect*>(component);
    showing += picture && component->IsActiveAndEnabled();
  }
  return showing;
}

MatchTrace Play(uint64_t seed, bool presentation) {
  HeadlessGame::Setup setup;
  setup.assetFolder = GameSetup::DefaultAssetFolder();
  setup.seed = seed;
  setup.presentation = presentation;
  HeadlessGame game(setup);
  MatchTrace run;
  for (int frame = 0; frame < 60 * 60 && !HeadlessGame::MatchOver(); ++frame) {
    game.RunFrame();
    run.steps.push_back(StateHash::Compute());
    run.framesWithPictureWork += ShowingPictureWork(*game.Scenes().ActiveScene()) > 0;
  }
  return run;
}

TEST(HeadlessPresentation, LeavesOutEffectsAndBeamsAndPlaysTheSameMatch) {
  platform::Log::SetQuiet(true);
  for (uint64_t seed : {1u, 4u}) {
    const MatchTrace drawn = Play(seed, true);
    const MatchTrace headless = Play(seed, false);
    EXPECT_GT(drawn.framesWithPictureWork, 0) << "seed " << seed << ": the drawn game shows effects and beams";
    EXPECT_EQ(headless.framesWithPictureWork, 0) << "seed " << seed;
    ASSERT_EQ(drawn.steps.size(), headless.steps.size()) << "seed " << seed;
    for (size_t i = 0; i < drawn.steps.size(); ++i) {
      ASSERT_EQ(drawn.steps[i], headless.steps[i]) << "seed " << seed << ", frame " << i;
    }
  }
  platform::Log::SetQuiet(false);
}

}  // namespace
}  // namespace app
