/*
 * Answers from a map keyed by the exact path string, copying the kept text and leaving `error`
 * untouched on a hit.
 */
#include "platform/assets/caching_asset_source.h"

namespace platform {

bool CachingAssetSource::Read(const std::string& path, std::string& contents, std::string& error) {
  if (const auto kept = texts_.find(path); kept != texts_.end()) {
    contents = kept->second;
    return true;
  }
  if (!inner_->Read(path, contents, error)) return false;
  texts_.emplace(path, contents);
  return true;
}

}  // namespace platform
