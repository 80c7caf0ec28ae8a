// Renders the sample match picture offscreen and writes it as a PNG, for looking at
// the back end without the game. Usage:
//   render_demo [--out FILE.png] [--size WxH] [--board N] [--characters N] [--saturation S]
//               [--no-hud] [--no-environment] [--gles]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "app/render_demo/sample_frame.h"
#include "game/presentation/game_meshes.h"
#include "platform/render/gl/egl_offscreen_context.h"
#include "platform/render/gl/gl_framebuffer.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/mesh_library.h"
#include "platform/render/png_file.h"

// Exits with 0 once the PNG is written, 1 when setup, drawing or writing throws a std::exception,
// and 2 for a bad argument, before any GL context is made.
int main(int argc, char** argv) {
  std::string out = "render_demo.png";
  int width = 1080, height = 1920;
  app::SampleFrameOptions options;
  bool gles = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A value flag given as the last argument has nothing to take, so it fails its own branch and
    // ends in the error branch.
    const bool hasValue = i + 1 < argc;
    // Each ++i steps over the value just used. For --size it runs inside the condition, so a value
    // like 1080 without a height fails the sscanf test and falls through to the error.
    if (arg == "--out" && hasValue) out = argv[++i];
    else if (arg == "--size" && hasValue && std::sscanf(argv[++i], "%dx%d", &width, &height) == 2) {}
    else if (arg == "--board" && hasValue) options.boardSize = std::atoi(argv[++i]);
    else if (arg == "--characters" && hasValue) options.characters = std::atoi(argv[++i]);
    else if (arg == "--saturation" && hasValue) options.saturation = std::strtof(argv[++i], nullptr);
    else if (arg == "--no-hud") options.hud = false;
    else if (arg == "--no-environment") options.environment = false;
    else if (arg == "--gles") gles = true;
    else {
      std::fprintf(stderr, "render_demo: unknown or incomplete argument '%s'\n", arg.c_str());
      return 2;
    }
  }
  try {
    // Declared first and so destroyed last: the renderer and the framebuffer go while the context
    // still exists.
    platform::EglOffscreenContext context(gles ? platform::EglOffscreenContext::Api::Gles30
                                               : platform::EglOffscreenContext::Api::DesktopGl33);
    platform::GlRenderer renderer;
    platform::MeshLibrary meshes;
    // Registration has to come before the upload, which hands the renderer the meshes the frame
    // refers to by id.
    game::GameMeshes::Register(meshes);
    meshes.UploadTo(renderer);
    platform::GlFramebuffer target(width, height);
    platform::RenderFrame frame;
    app::SampleFrame::Build(options, frame);
    // Build places the HUD at fixed coordinates whatever the picture size, so the scale is chosen
    // here from the real one.
    frame.ui.SetScale(platform::UiDrawList::ScaleForScreen(width, height));
    renderer.Render(frame, target.Target());
    platform::PngFile::Write(out, target.ReadPixels());
    const platform::RenderStats& stats = renderer.LastFrameStats();
    std::printf("%s: %dx%d, %d draw calls, %d instances (%d culled), %lld triangles, %d GL errors\n",
                out.c_str(), width, height, stats.drawCalls, stats.instancesDrawn, stats.instancesCulled,
                stats.triangles, renderer.GlErrorCount());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "render_demo: %s\n", error.what());
    return 1;
  }
  return 0;
}
