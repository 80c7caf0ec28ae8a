#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {
class FrameLoop;
class SceneManager;
}  // namespace platform

namespace app {

struct ShotOptions {
  std::string out;  // the PNG to write (required, ends in .png)
  int frames = 60;  // frames to run before the picture is taken (0 = the scene as loaded)
  int width = 1080;
  int height = 1920;
  float frameStep = 1.0f / 60.0f;  // seconds per frame
  // The scenes to run, set up by the caller; scene 0 is loaded first if none is loaded yet.
  platform::SceneManager* scenes = nullptr;
  // Runs the frames (with the caller's input latch, e.g. an autopilot); when null a loop with
  // default settings is made on `scenes`. Must drive `scenes`.
  platform::FrameLoop* loop = nullptr;
  // Called after every frame; an exception it throws fails the shot (the caller's data checks).
  std::function<void()> afterFrame;
  std::string fontPath;  // UI font; empty looks for the system's DejaVu Sans
  bool gles = false;     // draw through OpenGL ES 3.0 (what the browser build gets)
  bool paused = false;   // pause after the frames and run one paused frame (the pause panel shows)
};

// Largest picture side accepted.
inline constexpr int kMaxShotSide = 8192;

// "WxH" with both sides from 1 to kMaxShotSide; false for anything else.
bool ParseShotSize(std::string_view text, int& width, int& height);
// Why no picture can be written to `out` (no .png name, no such folder, a folder that cannot be
// written to), or an empty string. Checked before anything is played.
std::string CheckShotOutput(const std::string& out);
// Why the options cannot be used, or an empty string.
std::string CheckShotOptions(const ShotOptions& options);

// Runs the frames with no window and no display server (EGL surfaceless), renders the last one
// offscreen and writes it as a PNG. Returns 0 when written, 2 for bad options, 3 when no EGL
// device or OpenGL context can be made, 1 when rendering or writing fails.
int RunShot(const ShotOptions& options);

}  // namespace app
