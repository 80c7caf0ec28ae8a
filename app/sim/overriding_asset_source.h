#pragma once

#include <memory>
#include <string>

#include "app/sim/match_overrides.h"
#include "platform/assets/asset_source.h"

namespace app {

// Reads through another source and hands out one file, the match scene, with the command-line
// overrides applied. A file that is not valid JSON is passed on unchanged so the loader reports
// it as usual.
class OverridingAssetSource : public platform::AssetSource {
 public:
  OverridingAssetSource(std::shared_ptr<platform::AssetSource> inner, std::string scenePath,
                        MatchOverrides overrides);

  bool Read(const std::string& path, std::string& contents, std::string& error) override;

 private:
  std::shared_ptr<platform::AssetSource> inner_;
  std::string scenePath_;
  MatchOverrides overrides_;
};

}  // namespace app
