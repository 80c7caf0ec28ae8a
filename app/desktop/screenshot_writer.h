#pragma once

#include <ctime>
#include <string>

#include "platform/render/rgba_image.h"

namespace app {

// Saves what the game window shows as a PNG named after the local time.
class ScreenshotWriter {
 public:
  // A name in `folder` for a screenshot taken at `when` that no file has yet:
  // hexgrove-YYYYMMDD-HHMMSS.png, then -2, -3 … for several in one second.
  static std::string FreeName(const std::string& folder, const std::tm& when);
  // The window's back buffer (the frame just drawn, before it is shown), rows from the top.
  // Needs the window's GL context to be current.
  static platform::RgbaImage ReadBackBuffer(int width, int height);
  // Reads the back buffer and writes it; returns the path. Throws std::runtime_error when the
  // file cannot be written.
  static std::string Save(const std::string& folder, int width, int height);
};

}  // namespace app
