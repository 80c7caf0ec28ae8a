#pragma once

#include <map>
#include <string>

#include "platform/assets/asset_source.h"

namespace platform {

// Asset files held in memory: for tests, fuzzing and files built by code.
class MemoryAssetSource : public AssetSource {
 public:
  void Add(std::string path, std::string contents) { files_[std::move(path)] = std::move(contents); }
  void Remove(const std::string& path) { files_.erase(path); }
  void Clear() { files_.clear(); }

  bool Read(const std::string& path, std::string& contents, std::string& error) override {
    auto found = files_.find(path);
    if (found == files_.end()) {
      error = "file not found";
      return false;
    }
    contents = found->second;
    return true;
  }

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace platform
