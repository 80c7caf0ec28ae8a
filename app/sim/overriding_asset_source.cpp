#include "app/sim/overriding_asset_source.h"

#include <nlohmann/json.hpp>

#include "platform/assets/strict_json_parser.h"

namespace app {

OverridingAssetSource::OverridingAssetSource(std::shared_ptr<platform::AssetSource> inner,
                                             std::string scenePath, MatchOverrides overrides)
    : inner_(std::move(inner)), scenePath_(std::move(scenePath)), overrides_(overrides) {}

bool OverridingAssetSource::Read(const std::string& path, std::string& contents, std::string& error) {
  if (!inner_->Read(path, contents, error)) return false;
  if (path != scenePath_ || overrides_.Empty()) return true;
  // The loader's own parser and limits: nothing deeper than it takes reaches the rewrite below.
  nlohmann::json scene;
  platform::StrictJsonParser::Failure failure;
  if (!platform::StrictJsonParser::Parse(contents, scene, failure)) return true;
  overrides_.Apply(scene);  // OverrideError reaches the caller that asked for the scene
  contents = scene.dump();
  return true;
}

}  // namespace app
