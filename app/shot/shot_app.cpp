/*
 * Plays a scene for a set number of fixed steps without a window and writes its final state as a
 * PNG. RunShot checks the options, makes an EGL context, runs the frames through the caller's loop
 * or its own, then fills one RenderFrame from the active scene, renders it into an offscreen
 * framebuffer and saves the pixels. Failures are logged through Fail and told apart by exit code.
 * A build without GL or EGL still checks the options, then reports that it cannot render.
 */
#include "app/shot/shot_app.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include <unistd.h>

#include "app/desktop/exit_codes.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/loop/frame_loop.h"
#include "platform/loop/scene_manager.h"
#include "platform/render/png_file.h"
#include "platform/render/render_frame.h"
#include "platform/render/scene_view/scene_renderer.h"

#if defined(HEXGROVE_HAS_GL) && defined(HEXGROVE_HAS_EGL)
#include "platform/render/gl/egl_offscreen_context.h"
#include "platform/render/gl/gl_framebuffer.h"
#include "platform/render/gl/gl_renderer.h"
#include "game/presentation/game_look.h"
#endif

namespace app {
namespace {

// std::from_chars skips no spaces and takes no leading plus sign, and `at != end` refuses trailing
// characters, so " 80", "+80" and "80px" all give nothing. A number beyond int's range sets the
// error as well.
std::optional<int> ParseSide(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end || value < 1 || value > kMaxShotSide) return std::nullopt;
  return value;
}

bool EndsWithPng(std::string_view path) {
  constexpr std::string_view kExtension = ".png";
  // A bare ".png" is refused too, as it has no name before the extension.
  if (path.size() <= kExtension.size()) return false;
  const std::string_view tail = path.substr(path.size() - kExtension.size());
  // Only the path's side is lowered, so kExtension must be in lower case; the cast is needed
  // because std::tolower is undefined for negative char values.
  return std::equal(tail.begin(), tail.end(), kExtension.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

void Fail(const std::string& message) { platform::Log::Error("hexgrove shot: " + message); }

}  // namespace

bool ParseShotSize(std::string_view text, int& width, int& height) {
  // The first x splits the text: "1080x1920" gives 1080 and 1920, while "1080x1920x2" leaves
  // "1920x2" as the height and is refused. width and height are written only when both sides are
  // good.
  const size_t separator = text.find_first_of("xX");
  if (separator == std::string_view::npos) return false;
  const std::optional<int> w = ParseSide(text.substr(0, separator));
  const std::optional<int> h = ParseSide(text.substr(separator + 1));
  if (!w || !h) return false;
  width = *w;
  height = *h;
  return true;
}

std::string CheckShotOutput(const std::string& out) {
  if (out.empty()) return "--out FILE.png is required";
  if (!EndsWithPng(out)) return "the output file must end in .png: '" + out + "'";
  std::filesystem::path folder = std::filesystem::path(out).parent_path();
  // A bare file name such as "shot.png" has no parent path; it goes into the current folder.
  if (folder.empty()) folder = ".";
  std::error_code error;
  // The error_code form returns false instead of throwing when the path cannot be examined, so
  // that case reads as a missing folder.
  if (!std::filesystem::is_directory(folder, error)) {
    return "the folder for --out does not exist: '" + folder.string() + "'";
  }
  if (::access(folder.c_str(), W_OK) != 0) return "cannot write into the folder for --out: '" + folder.string() + "'";
  if (std::filesystem::is_directory(out, error)) return "--out names a folder, not a file: '" + out + "'";
  return {};
}

std::string CheckShotOptions(const ShotOptions& options) {
  if (const std::string problem = CheckShotOutput(options.out); !problem.empty()) return problem;
  if (options.frames < 0) return "--frames must not be negative";
  if (options.width < 1 || options.height < 1 || options.width > kMaxShotSide || options.height > kMaxShotSide) {
    return "--size must be WxH with sides from 1 to " + std::to_string(kMaxShotSide);
  }
  // Written as a negation so that NaN, which fails every ordered comparison, is refused as well;
  // std::isfinite catches infinity.
  if (!(options.frameStep > 0.0f) || !std::isfinite(options.frameStep)) return "the frame step must be positive";
  if (!options.scenes || options.scenes->SceneCount() == 0) return "no scenes to run";
  return {};
}

#if defined(HEXGROVE_HAS_GL) && defined(HEXGROVE_HAS_EGL)

int RunShot(const ShotOptions& options) {
  if (const std::string problem = CheckShotOptions(options); !problem.empty()) {
    Fail(problem);
    return kExitBadUsage;
  }
  // The device comes first: without one there is no point in running the frames.
  std::unique_ptr<platform::EglOffscreenContext> context;
  try {
    context = std::make_unique<platform::EglOffscreenContext>(
        options.gles ? platform::EglOffscreenContext::Api::Gles30 : platform::EglOffscreenContext::Api::DesktopGl33);
  } catch (const std::exception& error) {
    Fail(std::string("no EGL device for offscreen rendering: ") + error.what());
    return kExitNoDisplay;
  }
  // The renderer and the framebuffer live inside this block and the context outside it, so they
  // are destroyed while the context still exists.
  try {
    platform::GlRenderer renderer(options.fontPath);
    platform::GlFramebuffer target(options.width, options.height);

    platform::SceneManager& scenes = *options.scenes;
    platform::Screen::SetSize(options.width, options.height);
    if (!scenes.ActiveScene()) scenes.LoadNow(0);
    std::unique_ptr<platform::FrameLoop> ownLoop;
    platform::FrameLoop* loop = options.loop;
    if (!loop) {
      ownLoop = std::make_unique<platform::FrameLoop>(scenes);
      loop = ownLoop.get();
    }
    for (int frame = 0; frame < options.frames; ++frame) {
      loop->RunFrame(options.frameStep);
      if (options.afterFrame) options.afterFrame();
    }
    // The paused frame comes on top of the counted ones and does not call afterFrame. The flag is
    // cleared again before drawing, as Time is shared state that would otherwise stay paused after
    // the shot.
    if (options.paused) {
      platform::Time::SetPaused(true);
      loop->RunFrame(options.frameStep);
      platform::Time::SetPaused(false);
    }

    platform::RenderFrame frame;
    platform::SceneRenderer view;
    game::GameLook::Install(view, renderer);
    // Without an active scene the frame stays empty and is still rendered and written.
    if (platform::Scene* scene = scenes.ActiveScene()) view.Fill(*scene, options.width, options.height, frame);
    renderer.Render(frame, target.Target());
    platform::PngFile::Write(options.out, target.ReadPixels());

    const platform::RenderStats& stats = renderer.LastFrameStats();
    char summary[160];
    std::snprintf(summary, sizeof summary, " (%dx%d after %d frames; %d draw calls, %d meshes, %d GL errors)",
                  options.width, options.height, options.frames, stats.drawCalls, view.Stats().meshes,
                  renderer.GlErrorCount());
    platform::Log::Info("hexgrove shot: wrote " + options.out + summary);
    return kExitOk;
  } catch (const std::exception& error) {
    Fail(error.what());
    return kExitFailure;
  }
}

#else  // no GL or no EGL in this build

int RunShot(const ShotOptions& options) {
  if (const std::string problem = CheckShotOptions(options); !problem.empty()) {
    Fail(problem);
    return kExitBadUsage;
  }
  Fail("this build has no offscreen rendering (libepoxy and EGL were not found)");
  return kExitNoDisplay;
}

#endif

}  // namespace app
