/*
 * Plays the game in an SDL window with an OpenGL 3.3 core context; a build without both libraries
 * only checks the options and reports that there is no display. RunDesktop opens a Window and
 * hands it to RunWindow, whose loop polls events, steps the game, fills a RenderFrame from the
 * active scene, renders it and swaps. Quit support and the input back end are shared platform
 * state, so scope objects undo both when the loop ends.
 */
#include "app/desktop/desktop_app.h"

#include "app/desktop/exit_codes.h"
#include "platform/core/log.h"
#include "platform/loop/scene_manager.h"

namespace app {
namespace {

// Bad options are a usage error in every build, with or without window support.
int CheckOptions(const DesktopOptions& options) {
  if (!options.scenes || options.scenes->SceneCount() == 0) {
    platform::Log::Error("hexgrove: no scenes to play");
    return kExitBadUsage;
  }
  if (options.width <= 0 || options.height <= 0) {
    platform::Log::Error("hexgrove: the window size must be positive");
    return kExitBadUsage;
  }
  return kExitOk;
}

}  // namespace
}  // namespace app

#if defined(HEXGROVE_HAS_SDL) && defined(HEXGROVE_HAS_GL)

#include "platform/libraries/sdl_library.h"
#include "platform/render/gl/gl_api.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "app/audio/game_audio.h"
#include "app/desktop/frame_pacer.h"
#include "app/desktop/pictures_folder.h"
#include "app/desktop/screenshot_writer.h"
#include "app/desktop/window_events.h"
#include "platform/core/app_control.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_frame.h"
#include "platform/render/scene_view/scene_renderer.h"
#include "game/presentation/game_look.h"

namespace app {
namespace {

constexpr std::string_view kNoDisplayHint = "; 'hexgrove sim' plays headless matches without one";

// Owns SDL, the window and its GL context, released in reverse order.
class Window {
 public:
  // Works after a failed Open too: each step runs only if its flag or handle was set. The context
  // goes before its window, and the window before the video subsystem it came from.
  ~Window() {
    if (!sdl_) return;
    const platform::SdlLibrary& sdl = *sdl_;
    if (context_) sdl.SDL_GL_DeleteContext(context_);
    if (window_) sdl.SDL_DestroyWindow(window_);
    if (controllers_) sdl.SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (initialised_) sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  // Returns an empty string when the window and a 3.3 core context are ready, else why not.
  std::string Open(const DesktopOptions& options) {
    std::string failure;
    const platform::SdlLibrary* loaded = platform::SdlLibrary::Load(&failure);
    if (!loaded) return "no window support (" + failure + ")";
    const platform::SdlLibrary& sdl = *loaded;
    if (sdl.SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      return std::string("no display available (") + sdl.SDL_GetError() + ")";
    }
    // Set only once video is up, as the destructor takes a null sdl_ to mean that nothing needs
    // releasing.
    sdl_ = loaded;
    initialised_ = true;
    // Controllers are optional: without the subsystem the game plays by mouse, touch and keys.
    controllers_ = sdl.SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllers_) platform::Log::Info(std::string("hexgrove: no game controller support (") + sdl.SDL_GetError() + ")");
    const char* driver = sdl.SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A successful start does not prove there is a screen, as SDL may have picked a driver that
    // shows nothing. An SDL_VIDEODRIVER that is set but empty counts as not asked for.
    const bool headless = name == "offscreen" || name == "dummy";
    if (headless && !options.allowHeadlessVideo && !(asked && *asked)) {
      return "no display available (SDL found only its '" + std::string(name) + "' video driver)";
    }
    // SDL uses these attributes when it creates the window and the context, so they must be set
    // before both calls.
    sdl.SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    sdl.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    sdl.SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    sdl.SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl.SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    sdl.SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = sdl.SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return std::string("cannot open an OpenGL window (") + sdl.SDL_GetError() + ")";
    context_ = sdl.SDL_GL_CreateContext(window_);
    if (!context_) return std::string("OpenGL 3.3 core is not available (") + sdl.SDL_GetError() + ")";
    // epoxy gives ten times the major version plus the minor: 3.3 is 33, while 21 fails the test
    // and is printed as 2.1.
    const int version = epoxy_gl_version();
    if (epoxy_is_desktop_gl() == 0 || version < 33) {
      return "OpenGL 3.3 core is not available (the driver offers version " + std::to_string(version / 10) +
             "." + std::to_string(version % 10) + ")";
    }
    // Vertical sync paces the frames where the display allows it; the pacer covers the rest.
    sdl.SDL_GL_SetSwapInterval(1);
    return {};
  }

  SDL_Window* Handle() const { return window_; }
  // SDL's entry points; only valid after a successful Open().
  const platform::SdlLibrary& Sdl() const { return *sdl_; }

 private:
  const platform::SdlLibrary* sdl_ = nullptr;
  bool initialised_ = false;
  bool controllers_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

double NowSeconds(const platform::SdlLibrary& sdl) {
  return static_cast<double>(sdl.SDL_GetPerformanceCounter()) /
         static_cast<double>(sdl.SDL_GetPerformanceFrequency());
}

// Restores the input back end that was installed before the window took over.
class InputBackendScope {
 public:
  // The old back end is read before the body installs the new one; the other way round, the
  // destructor would put back the wrong one.
  explicit InputBackendScope(platform::InputBackend* backend) : previous_(platform::Input::Backend()) {
    platform::Input::SetBackend(backend);
  }
  ~InputBackendScope() { platform::Input::SetBackend(previous_); }
  InputBackendScope(const InputBackendScope&) = delete;
  InputBackendScope& operator=(const InputBackendScope&) = delete;

 private:
  platform::InputBackend* previous_;
};

WindowRequests PollEvents(const platform::SdlLibrary& sdl, platform::SdlInput& input, FramePacer& pacer) {
  WindowRequests requests;
  SDL_Event event;
  while (sdl.SDL_PollEvent(&event)) WindowEvents::Handle(event, input, pacer, requests);
  // The game's pause panel follows the flag; Escape also closes it again.
  if (requests.togglePause) platform::Time::SetPaused(!platform::Time::Paused());
  // Comes after the toggle so that losing focus wins: if a paused game gets Escape and a focus
  // loss in one batch, the toggle clears the flag and this sets it again.
  if (requests.pause) platform::Time::SetPaused(true);
  return requests;
}

// Lets the pause panel offer Quit while the window runs.
class QuitSupportScope {
 public:
  QuitSupportScope() { platform::AppControl::SetQuitSupported(true); }
  // Taking the request discards one the loop did not act on, for instance because maxFrames ended
  // it first, so it cannot close the next window at once.
  ~QuitSupportScope() {
    platform::AppControl::SetQuitSupported(false);
    platform::AppControl::TakeQuitRequest();
  }
  QuitSupportScope(const QuitSupportScope&) = delete;
  QuitSupportScope& operator=(const QuitSupportScope&) = delete;
};

// A failed save is logged and goes no further, so an unwritable folder does not end the game.
void SaveScreenshot(const DesktopOptions& options, int width, int height) {
  try {
    const std::string folder = options.screenshotFolder.empty() ? PicturesFolder::Resolve() : options.screenshotFolder;
    const std::string path = ScreenshotWriter::Save(folder, width, height);
    platform::Log::Info("hexgrove: screenshot saved to " + path);
  } catch (const std::exception& error) {
    platform::Log::Error(std::string("hexgrove: screenshot not saved: ") + error.what());
  }
}

// Locals go in reverse order, and some depend on it: inputScope switches the back end back while
// input still exists, and the renderer goes last, with the caller's GL context still alive.
int RunWindow(const DesktopOptions& options, Window& window) {
  std::unique_ptr<platform::GlRenderer> renderer;
  try {
    renderer = std::make_unique<platform::GlRenderer>(options.fontPath);
  } catch (const std::exception& error) {
    platform::Log::Error(std::string("hexgrove: cannot start the renderer: ") + error.what());
    return kExitFailure;
  }

  QuitSupportScope quitSupport;
  GameAudio audio(GameAudio::OpenDefaultBackend());
  platform::SceneManager& scenes = *options.scenes;
  // Keeps a scene the caller has already loaded, as RunDesktopGameOn does to catch load errors
  // itself.
  if (!scenes.ActiveScene()) scenes.LoadNow(0);
  const platform::SdlLibrary& sdl = window.Sdl();
  platform::FrameLoop loop(scenes, options.loop);
  if (options.configureLoop) options.configureLoop(loop);
  platform::SdlInput input;
  InputBackendScope inputScope(&input);
  platform::SceneRenderer view;
  game::GameLook::Install(view, *renderer);
  platform::RenderFrame frame;
  FramePacer pacer;

  // Counts only frames that reach the swap: passes that find the window paused or without a
  // drawable area leave `shown` alone, so maxFrames 300 means 300 pictures however long the window
  // was hidden.
  for (int shown = 0; options.maxFrames <= 0 || shown < options.maxFrames;) {
    const WindowRequests events = PollEvents(sdl, input, pacer);
    if (events.quit || platform::AppControl::TakeQuitRequest()) break;
    // Tested after polling, since the events that bring the window back are what end this state.
    // Waiting with a null event leaves whatever woke it in the queue for the next PollEvents.
    if (pacer.Paused()) {
      sdl.SDL_WaitEventTimeout(nullptr, 100);  // sleep until something happens to the window
      continue;
    }
    const float step = pacer.BeginFrame(NowSeconds(sdl), platform::Time::TargetFrameRate());

    // The sizes differ on a high-DPI display: a 540x960 window may have 1080x1920 pixels. Drawing
    // uses pixels, while the input gets both because SDL reports the mouse in window coordinates.
    int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
    sdl.SDL_GetWindowSize(window.Handle(), &windowWidth, &windowHeight);
    sdl.SDL_GL_GetDrawableSize(window.Handle(), &width, &height);
    if (width <= 0 || height <= 0) {
      sdl.SDL_Delay(10);  // nothing to draw into (a window being minimised)
      continue;
    }
    platform::Screen::SetSize(width, height);
    input.SetViewport(windowWidth, windowHeight, width, height);

    if (options.runFrame) {
      options.runFrame(step);
    } else {
      loop.RunFrame(step);
    }
    audio.Update();
    if (platform::Scene* scene = scenes.ActiveScene()) view.Fill(*scene, width, height, frame);
    renderer->Render(frame, platform::RenderTarget{0, width, height});
    // Has to sit between Render and the swap, because the back buffer's content is undefined once
    // it has been swapped.
    if (events.screenshot) SaveScreenshot(options, width, height);
    sdl.SDL_GL_SwapWindow(window.Handle());
    ++shown;
    if (options.afterFrame) options.afterFrame(shown);

    // Measured after the swap, so time spent blocked on vertical sync counts towards the frame.
    // The cast below drops fractions: 0.0125 s sleeps 12 ms, and 1 ms or less is not slept at all.
    const double wait = pacer.WaitAfterFrame(NowSeconds(sdl), platform::Time::TargetFrameRate());
    if (wait > 0.001) sdl.SDL_Delay(static_cast<Uint32>(wait * 1000.0));
  }
  return kExitOk;
}

}  // namespace

int RunDesktop(const DesktopOptions& options) {
  // Runs before SDL is touched, so exit code 2 does not depend on the machine having a display.
  if (const int bad = CheckOptions(options); bad != kExitOk) return bad;
  Window window;
  if (const std::string failure = window.Open(options); !failure.empty()) {
    platform::Log::Error("hexgrove: " + failure + std::string(kNoDisplayHint));
    return kExitNoDisplay;
  }
  return RunWindow(options, window);
}

}  // namespace app

#else  // no SDL or no GL in this build

namespace app {

int RunDesktop(const DesktopOptions& options) {
  if (const int bad = CheckOptions(options); bad != kExitOk) return bad;
  platform::Log::Error("hexgrove: no display available (this build has no window support: SDL2 and "
                       "libepoxy were not found); 'hexgrove sim' plays headless matches");
  return kExitNoDisplay;
}

}  // namespace app

#endif
