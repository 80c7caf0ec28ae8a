// A headless game leaves out the work that only feeds the picture (effects, water beams, the
// camera's travel, the leaderboard's rows) and plays the very same match as one that does it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/replay/state_hash.h"
#include "app/sim/headless_game.h"
#include "game/presentation/ui_manager.h"
#include "platform/core/log.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/particle_effect.h"
#include "platform/render/components/water_beam_effect.h"
#include "platform/scene/scene.h"

namespace app {
namespace {

struct MatchTrace {
  std::vector<StateHash::Parts> steps;  // the match's state after every frame
  int framesWithPictureWork = 0;        // frames ending with an effect or a beam showing
  bool cameraTravelled = false;         // the camera stood elsewhere than the scene put it
  bool rowsWritten = false;             // a leaderboard row showed a standing
};

bool RowsWritten() {
  const game::UIManager* ui = game::UIManager::InstanceRef().Live();
  if (!ui) return false;
  for (const auto& row : ui->Rows()) {
    if (row && row->text && row->text->text.find('%') != std::string::npos) return true;
  }
  return false;
}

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
  const platform::Camera* camera = platform::Camera::Main();
  const platform::Vec3 placed = camera ? camera->GetTransform().Position() : platform::Vec3(0.0f);
  MatchTrace run;
  for (int frame = 0; frame < 60 * 60 && !HeadlessGame::MatchOver(); ++frame) {
    game.RunFrame();
    run.steps.push_back(StateHash::Compute());
    run.framesWithPictureWork += ShowingPictureWork(*game.Scenes().ActiveScene()) > 0;
    run.cameraTravelled = run.cameraTravelled || (camera && camera->GetTransform().Position() != placed);
  }
  run.rowsWritten = RowsWritten();
  return run;
}

TEST(HeadlessPresentation, LeavesOutPictureWorkAndPlaysTheSameMatch) {
  platform::Log::SetQuiet(true);
  for (uint64_t seed : {1u, 4u}) {
    const MatchTrace drawn = Play(seed, true);
    const MatchTrace headless = Play(seed, false);
    EXPECT_GT(drawn.framesWithPictureWork, 0) << "seed " << seed << ": the drawn game shows effects and beams";
    EXPECT_EQ(headless.framesWithPictureWork, 0) << "seed " << seed;
    EXPECT_TRUE(drawn.cameraTravelled && drawn.rowsWritten) << "seed " << seed;
    EXPECT_FALSE(headless.cameraTravelled || headless.rowsWritten) << "seed " << seed;
    ASSERT_EQ(drawn.steps.size(), headless.steps.size()) << "seed " << seed;
    for (size_t i = 0; i < drawn.steps.size(); ++i) {
      ASSERT_EQ(drawn.steps[i], headless.steps[i]) << "seed " << seed << ", frame " << i;
    }
  }
  platform::Log::SetQuiet(false);
}

}  // namespace
}  // namespace app
