#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/assets/asset_source.h"

namespace platform {

// Reads each file once through another source and hands out the kept text after that, so
// reloading a scene touches no file. Only for sources whose files do not change while this one
// lives (a game run over its asset folder); failed reads are not kept and are asked again.
class CachingAssetSource : public AssetSource {
 public:
  explicit CachingAssetSource(std::shared_ptr<AssetSource> inner) : inner_(std::move(inner)) {}

  bool Read(const std::string& path, std::string& contents, std::string& error) override;
  bool FilesFixed() const override { return true; }

 private:
  std::shared_ptr<AssetSource> inner_;
  std::unordered_map<std::string, std::string> texts_;
};

}  // namespace platform
