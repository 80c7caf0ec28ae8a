// One frame of the real match scene drawn at the portrait reference size (1080 x 1920): the
// scene adapter plus the GL render, finished on the device. Mid-match, so beams, gallons and
// claimed land are on screen. Arg: the level index (levels 2 and 3 have a fog plane under the board).
#include <benchmark/benchmark.h>

#include "app/game_setup.h"
#include "app/sim/headless_game.h"
#include "game/presentation/game_look.h"
#include "platform/core/log.h"
#include "platform/render/scene_view/scene_renderer.h"

#if defined(HEXGROVE_HAS_GL) && defined(HEXGROVE_HAS_EGL)
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>

#include "bench/offscreen_target.h"

namespace app {
namespace {

// CPU time of every thread of the process so far.
double ProcessCpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void BM_MatchFrameRender(benchmark::State& state) {
  bench_support::Offscreen& offscreen = bench_support::SharedOffscreen();
  if (!offscreen.context) {
    state.SkipWithError(("no offscreen GL: " + offscreen.failure).c_str());
    return;
  }
  offscreen.context->MakeCurrent();
  platform::Log::SetQuiet(true);
  HeadlessGame::Setup setup;
  setup.assetFolder = GameSetup::DefaultAssetFolder();
  setup.seed = 3;
  setup.presentation = true;  // the scene as a drawing front end has it: camera follow, dressing, HUD
  setup.overrides.level = static_cast<int>(state.range(0));
  HeadlessGame game(setup);
  game.RunFrames(20 * 60);
  platform::SceneRenderer view;
  game::GameLook::Install(view);
  platform::RenderFrame frame;
  const int width = bench_support::kOffscreenWidth;
  const int height = bench_support::kOffscreenHeight;
  const double cpuBefore = ProcessCpuMilliseconds();
  for (auto _ : state) {
    view.Fill(*game.Scenes().ActiveScene(), width, height, frame);
    offscreen.renderer->Render(frame, offscreen.target->Target());
    glFinish();  // count the rasterising, not just the submission
  }
  // The rasteriser's threads included: on a shared machine this moves less than the wall time.
  state.counters["all_threads_cpu_ms"] =
      (ProcessCpuMilliseconds() - cpuBefore) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  const platform::RenderStats& stats = offscreen.renderer->LastFrameStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["instances"] = stats.instancesDrawn;
  state.counters["fog_plane_batches"] = stats.fogPlaneBatches;
  state.counters["gl_errors"] = offscreen.renderer->GlErrorCount();
  platform::Log::SetQuiet(false);
}
BENCHMARK(BM_MatchFrameRender)->ArgName("level")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace app

#endif
