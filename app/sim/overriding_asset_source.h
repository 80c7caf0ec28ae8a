#pragma once

#include <memory>
#include <string>

#include "app/sim/match_overrides.h"
#include "platform/assets/asset_source.h"

namespace app {

// Reads through another source and hands out one file, the match scene, with the command-line
// overrides applied. A file that is not valid JSON is passed on unchanged so the loader reports
// it as usual. Over a source whose files do not change, the rewritten scene is kept too.
class OverridingAssetSource : public platform::AssetSource {
 public:
  OverridingAssetSource(std::shared_ptr<platform::AssetSource> inner, std::string scenePath,
                        MatchOverrides overrides);

  bool Read(const std::string& path, std::string& contents, std::string& error) override;
  bool FilesFixed() const override { return inner_->FilesFixed(); }

 private:
  // Applies the overrides to the scene's text.
  void Rewrite(std::string& contents) const;

  std::shared_ptr<platform::AssetSource> inner_;
  std::string scenePath_;
  MatchOverrides overrides_;
  std::string rewritten_;  // the scene as rewritten, once read from fixed files
  bool haveRewritten_ = false;
};

}  // namespace app
