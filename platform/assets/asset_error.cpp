/*
 * Builds an asset error's message from its file, location and reason, and can extend the reason
 * while the failing file stays the subject.
 */
#include "platform/assets/asset_error.h"

namespace platform {
namespace {

std::string Compose(const std::string& file, const std::string& location, const std::string& reason) {
  std::string message = file.empty() ? std::string("<no file>") : file;
  if (!location.empty()) message += ": " + location;
  return message + ": " + reason;
}

}  // namespace

// The base class is initialised first, so Compose reads the three strings before they are moved
// into the members.
AssetError::AssetError(std::string file, std::string location, std::string reason)
    : std::runtime_error(Compose(file, location, reason)),
      file_(std::move(file)),
      location_(std::move(location)),
      reason_(std::move(reason)) {}

AssetError AssetError::ReferencedFrom(const std::string& file, const std::string& location) const {
  std::string where = file + (location.empty() ? "" : " at " + location);
  return AssetError(file_, location_, reason_ + " (referenced from " + where + ")");
}

}  // namespace platform
