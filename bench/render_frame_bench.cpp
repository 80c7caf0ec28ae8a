// Offscreen frame cost of the GL back end on whatever EGL gives (llvmpipe in CI), at the
// portrait reference size, plus the CPU-side batching alone.
#include <benchmark/benchmark.h>

#include "platform/render/gl/gl_api.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "app/render_demo/sample_frame.h"
#include "game/presentation/game_meshes.h"
#include "platform/render/camera_matrices.h"
#include "bench/offscreen_target.h"
#include "platform/render/gl/egl_offscreen_context.h"
#include "platform/render/gl/gl_framebuffer.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_batcher.h"

namespace platform {
namespace {

constexpr int kWidth = bench_support::kOffscreenWidth;
constexpr int kHeight = bench_support::kOffscreenHeight;

using bench_support::Offscreen;
using bench_support::SharedOffscreen;

// Args: board size, characters, environment (sky, fog, fog plane: the scene goes through a
// texture), saturation in percent.
void BM_RenderFrame(benchmark::State& state) {
  Offscreen& offscreen = SharedOffscreen();
  if (!offscreen.context) {
    state.SkipWithError(("no offscreen GL: " + offscreen.failure).c_str());
    return;
  }
  offscreen.context->MakeCurrent();
  app::SampleFrameOptions options;
  options.boardSize = static_cast<int>(state.range(0));
  options.characters = static_cast<int>(state.range(1));
  options.environment = state.range(2) != 0;
  options.saturation = static_cast<float>(state.range(3)) / 100.0f;
  RenderFrame frame;
  app::SampleFrame::Build(options, frame);
  frame.ui.SetScale(UiDrawList::ScaleForScreen(kWidth, kHeight));
  for (auto _ : state) {
    offscreen.renderer->Render(frame, offscreen.target->Target());
    glFinish();  // count the rasterising, not just the submission
  }
  const RenderStats& stats = offscreen.renderer->LastFrameStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instancesDrawn;
  state.counters["culled"] = stats.instancesCulled;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["gl_errors"] = offscreen.renderer->GlErrorCount();
}
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"board", "characters", "environment", "saturation"})
    ->Args({12, 6, 1, 100})
    ->Args({12, 6, 0, 100})
    ->Args({12, 6, 1, 0})
    ->Args({100, 50, 1, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Sorting a frame's instances into batches (with culling), without any GL.
void BM_BatchFrame(benchmark::State& state) {
  app::SampleFrameOptions options;
  options.boardSize = static_cast<int>(state.range(0));
  options.characters = static_cast<int>(state.range(1));
  RenderFrame frame;
  app::SampleFrame::Build(options, frame);
  RenderBatcher batcher;
  for (MeshId id = 0; id < game::ToMeshId(game::GameMesh::Count); ++id) {
    batcher.SetMesh(id, game::GameMeshes::Build(static_cast<game::GameMesh>(id)));
  }
  const Mat4 viewProjection = CameraMatrices(frame.camera, kWidth, kHeight).ViewProjection();
  for (auto _ : state) {
    batcher.Build(frame.meshes, viewProjection);
    benchmark::DoNotOptimize(batcher.Instances().data());
  }
  state.counters["instances_in"] = static_cast<double>(frame.meshes.size());
  state.counters["batches"] = static_cast<double>(batcher.OpaqueBatches().size() + batcher.TransparentBatches().size());
}
BENCHMARK(BM_BatchFrame)->ArgNames({"board", "characters"})->Args({12, 6})->Args({100, 50})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
