/*
 * Picks the UI font file: a path set in the environment wins, otherwise the first readable
 * candidate from a fixed list is used. There is no empty result to test for, since both failures
 * throw std::runtime_error.
 */
#include "platform/ui/draw/font_locator.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace platform {
namespace {

// Tests only that the file opens; its contents are not checked to be a font.
bool Readable(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return file.good();
}

}  // namespace

std::string FontLocator::FindDefault() {
  // A variable that is set but empty counts as unset.
  if (const char* configured = std::getenv("HEXGROVE_FONT"); configured && *configured) {
    // An explicit choice that cannot be read is a setup mistake, not a reason to fall back.
    if (Readable(configured)) return configured;
    throw std::runtime_error(std::string("HEXGROVE_FONT names a font that cannot be read: ") +
                             configured);
  }
  // Collected before testing so that the error can list each path tried. Folder order outranks
  // weight: a regular face in an earlier folder beats a bold one in a later folder.
  std::vector<std::string> candidates;
  for (const char* folder : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                             "/usr/share/fonts/TTF/", "/usr/local/share/fonts/"}) {
    for (const char* name : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}) {
      candidates.push_back(std::string(folder) + name);
    }
  }
  for (const std::string& path : candidates) {
    if (Readable(path)) return path;
  }
  std::string message = "no UI font found (install fonts-dejavu-core or set HEXGROVE_FONT); looked at:";
  for (const std::string& path : candidates) message += " " + path;
  throw std::runtime_error(message);
}

}  // namespace platform
