// Fuzzes the sim's command-line overrides on a fuzzed match scene. The first byte picks the
// overrides (board, opponents, level), the rest is the scene file, placed over the shipped asset
// folder as it is in a real run. As the sim does, the scene must load as written before it is
// rewritten; the rewritten scene must then load again or be refused with an AssetError or an
// OverrideError. Nothing may crash or convert a number it cannot hold (UBSan watches).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "app/sim/match_overrides.h"
#include "platform/assets/asset_error.h"
#include "platform/assets/asset_library.h"
#include "platform/assets/folder_asset_source.h"
#include "platform/assets/hierarchy_prototype.h"
#include "platform/assets/strict_json_parser.h"
#include "platform/core/log.h"

namespace {

constexpr char kScene[] = "scenes/match.json";

class SceneOverShipped : public platform::AssetSource {
 public:
  SceneOverShipped() : shipped_(HEXGROVE_ASSET_DIR) {}
  std::string scene;
  bool Read(const std::string& path, std::string& contents, std::string& error) override {
    if (path == kScene) {
      contents = scene;
      return true;
    }
    return shipped_.Read(path, contents, error);
  }

 private:
  platform::FolderAssetSource shipped_;
};

app::MatchOverrides Pick(uint8_t choice) {
  static const int kBoards[] = {-1, 1, 2, 7, 200};
  static const int kOpponents[] = {-1, 0, 1, 3, 100};
  app::MatchOverrides overrides;
  overrides.board = kBoards[choice % 5];
  overrides.opponents = kOpponents[(choice / 5) % 5];
  overrides.level = (choice / 25) % 3 == 0 ? -1 : (choice / 25) % 3 - 1;
  return overrides;
}

bool Loads(SceneOverShipped& files) {
  platform::AssetLibrary library(files, app::GameSetup::Types());
  try {
    library.ParseScene(kScene);
    return true;
  } catch (const platform::AssetError&) {
    return false;
  }
}

class QuietLog : public platform::LogSink {
 public:
  void Info(std::string_view) override {}
  void Error(std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietLog quiet;
  static platform::LogSink* const previous = platform::Log::SetSink(&quiet);
  (void)previous;
  if (size == 0) return 0;
  const app::MatchOverrides overrides = Pick(data[0]);
  static SceneOverShipped files;
  files.scene.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  nlohmann::json scene;
  platform::StrictJsonParser::Failure failure;
  if (!platform::StrictJsonParser::Parse(files.scene, scene, failure)) return 0;
  if (!Loads(files)) return 0;  // the sim refuses the file before any rewrite
  try {
    overrides.Apply(scene);
  } catch (const app::OverrideError&) {
    return 0;
  }
  files.scene = scene.dump();
  Loads(files);
  return 0;
}
