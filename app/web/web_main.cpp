// The browser page's entry point: starts the game on the page's canvas and hands its frames to
// the browser's animation-frame loop.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <string>

#include "app/web/web_app.h"
#include "framework/levels/game_levels_controller.h"

namespace {

std::unique_ptr<app::WebApp> webApp;

// Shows why the game could not start on the page's loading panel.
EM_JS(void, hexgrove_show_failure, (const char* message), {
  if (Module.hexgroveFailed) Module.hexgroveFailed(UTF8ToString(message));
});
std::string lastState;

void RunFrame(void*) { webApp->Frame(); }

}  // namespace

extern "C" {

// The page's state readout for its tests, as JSON (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* hexgrove_state() {
  lastState = webApp ? webApp->StateJson() : std::string("{}");
  return lastState.c_str();
}

// What the win panel's "next level" button does: the level counts as completed, the progress is
// saved and the next level loads. Lets the page's tests check that progress survives a reload.
EMSCRIPTEN_KEEPALIVE void hexgrove_complete_level() {
  try {
    if (auto* levels = framework::GameLevelsController::InstanceRef().Live()) levels->CompleteGameLevel();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "hexgrove: the level could not be completed: %s\n", error.what());
  }
}

}  // extern "C"

int main() {
  try {
    app::WebApp::Setup setup;
    setup.seed = static_cast<uint64_t>(std::time(nullptr)) ^ static_cast<uint64_t>(emscripten_get_now() * 1000.0);
    webApp = std::make_unique<app::WebApp>(setup);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "hexgrove: %s\n", error.what());
    hexgrove_show_failure(error.what());
    return 1;
  }
  // 0 frames per second: the browser's requestAnimationFrame paces the frames.
  emscripten_set_main_loop_arg(RunFrame, nullptr, 0, false);
  return 0;
}
