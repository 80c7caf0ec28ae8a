#pragma once

#include <functional>
#include <string>

#include "platform/loop/frame_loop.h"

namespace platform {
class SceneManager;
}

namespace app {

struct DesktopOptions {
  // The game's scene list, set up by the caller; scene 0 is loaded first if none is loaded yet.
  platform::SceneManager* scenes = nullptr;
  platform::FrameLoopSettings loop;
  // Called once with the frame loop before the first frame (an input latch, for instance).
  std::function<void(platform::FrameLoop&)> configureLoop;
  int width = 540;  // window size in screen coordinates, portrait by default
  int height = 960;
  std::string title = "Hexgrove";
  std::string fontPath;                // UI font; empty looks for the system's DejaVu Sans
  std::string screenshotFolder;        // where F12 saves pictures; empty: the pictures folder
  // SDL's "offscreen" and "dummy" video drivers mean there is no display, unless the user asked
  // for them (SDL_VIDEODRIVER) or this is set (tests, tools).
  bool allowHeadlessVideo = false;
  int maxFrames = 0;  // stop after this many frames; 0 runs until the window closes
  // Runs each shown frame of `step` seconds instead of the window's own loop (replay playback
  // drives its own); the window's input back end is installed while it runs.
  std::function<void(float step)> runFrame;
  // Called after each shown frame with its number from 1 (tools and tests).
  std::function<void(int frame)> afterFrame;
};

// Plays the scenes in a resizable SDL2 window with an OpenGL 3.3 core context: the frame loop
// at the game's target frame rate (60 when unset), paused while the window is unfocused or
// minimised (the game's pause panel shows on return); Escape pauses and resumes, F12 saves a
// screenshot and prints its path, closing the window or the panel's Quit quits. Sound goes
// through OpenAL where a device opens. Returns 0 on a normal
// quit, 3 with a message when there is no display or no OpenGL 3.3, 2 without scenes, 1 when
// something else fails.
int RunDesktop(const DesktopOptions& options);

}  // namespace app
