/*
 * Copies the window's pixels out of GL and writes them as a PNG under a name no file has yet. Save
 * ties the steps together: it takes the local time, asks FreeName for a path, then hands the
 * pixels from ReadBackBuffer to the PNG writer. The call has to come after drawing and before the
 * buffers are swapped.
 */
#include "app/desktop/screenshot_writer.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/render/png_file.h"

#if defined(HEXGROVE_HAS_GL)
#include "platform/render/gl/gl_api.h"
#endif

namespace app {

std::string ScreenshotWriter::FreeName(const std::string& folder, const std::tm& when) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &when);
  const std::filesystem::path base = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
  std::filesystem::path path = base / (std::string("hexgrove-") + stamp + ".png");
  // The first repeat in a second gets -2, since the name without a number counts as the first.
  for (int copy = 2; std::filesystem::exists(path); ++copy) {
    path = base / (std::string("hexgrove-") + stamp + "-" + std::to_string(copy) + ".png");
  }
  return path.string();
}

platform::RgbaImage ScreenshotWriter::ReadBackBuffer(int width, int height) {
  platform::RgbaImage image(width, height);
#if defined(HEXGROVE_HAS_GL)
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL rows start at the bottom; the window's alpha is meaningless in a picture.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> swap(row);
  // Swaps rows from the outside in; with height 5 that is 0 with 4 and 1 with 3, and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* top = image.rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* bottom = image.rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, swap.data(), row);
  }
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
#endif
  return image;
}

std::string ScreenshotWriter::Save(const std::string& folder, int width, int height) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  // The two platforms take the arguments in opposite order.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  const std::string path = FreeName(folder, local);
  platform::PngFile::Write(path, ReadBackBuffer(width, height));
  return path;
}

}  // namespace app
