#pragma once

#include <string>

#include "platform/render/rgba_image.h"

namespace platform {

class PngFile {
 public:
  // Writes `image` as a PNG; throws std::runtime_error when the file cannot be written or the
  // image is empty.
  static void Write(const std::string& path, const RgbaImage& image);
};

}  // namespace platform
