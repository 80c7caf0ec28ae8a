#include "app/sim/overriding_asset_source.h"

#include <nlohmann/json.hpp>

#include "platform/assets/strict_json_parser.h"

namespace app {

OverridingAssetSource::OverridingAssetSource(std::shared_ptr<platform::AssetSource> inner,
                                             std::string scenePath, MatchOverrides overrides)
    : inner_(std::move(inner)), scenePath_(std::move(scenePath)), overrides_(overrides) {}

bool OverridingAssetSource::Read(const std::string& path, std::string& contents, std::string& error) {
  const bool rewrites = path == scenePath_ && !overrides_.Empty();
  if (rewrites && haveRewritten_) {
    contents = rewritten_;
    return true;
  }
  if (!inner_->Read(path, contents, error)) return false;
  if (!rewrites) return true;
  Rewrite(contents);
  if (inner_->FilesFixed()) {
    rewritten_ = contents;
    haveRewritten_ = true;
  }
  return true;
}

void OverridingAssetSource::Rewrite(std::string& contents) const {
  // The loader's own parser and limits: nothing deeper than it takes reaches the rewrite below.
  nlohmann::json scene;
  platform::StrictJsonParser::Failure failure;
  if (!platform::StrictJsonParser::Parse(contents, scene, failure)) return;
  // A template makes an opponent when its root carries an OpponentStateManager; one that cannot be
  // read does not, and the loader reports it as usual.
  const auto isOpponentTemplate = [this](const std::string& templatePath) {
    std::string text;
    std::string ignored;
    nlohmann::json root;
    platform::StrictJsonParser::Failure failure;
    if (!inner_->Read(templatePath, text, ignored) || !platform::StrictJsonParser::Parse(text, root, failure)) {
      return false;
    }
    if (!root.is_object() || !root.contains("components") || !root["components"].is_array()) return false;
    for (const nlohmann::json& component : root["components"]) {
      if (component.is_object() && component.value("type", nlohmann::json()) == "OpponentStateManager") return true;
    }
    return false;
  };
  overrides_.Apply(scene, isOpponentTemplate);  // OverrideError reaches the caller that asked for the scene
  contents = scene.dump();
}

}  // namespace app
