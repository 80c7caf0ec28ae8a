/*
 * Checks that an image's byte count matches its size, then writes it as a four-channel PNG,
 * turning either failure into an exception.
 */
#include "platform/render/png_file.h"

#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace platform {

void PngFile::Write(const std::string& path, const RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    throw std::runtime_error("cannot write " + path + ": the image is empty or malformed");
  }
  // The last argument is the row stride: tightly packed rows of four bytes per pixel.
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace platform
