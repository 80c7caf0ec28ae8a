// Fuzzes the game's data: the input is read as a data asset and as a template with every
// platform, framework and game type registered, next to the shipped asset folder so it may name
// real templates and assets. A template that loads is spawned twice and its copies started: the
// game's creation steps must refuse bad values with errors (logged), never crash.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "platform/assets/asset_error.h"
#include "platform/assets/asset_library.h"
#include "platform/assets/folder_asset_source.h"
#include "platform/assets/loaded_template.h"
#include "platform/assets/scene_dumper.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"

namespace {

using platform::AssetError;

// The fuzzed file under two names, everything else from the shipped folder.
class FuzzedOverShipped : public platform::AssetSource {
 public:
  explicit FuzzedOverShipped(std::string input) : input_(std::move(input)), shipped_(HEXGROVE_ASSET_DIR) {}
  bool Read(const std::string& path, std::string& contents, std::string& error) override {
    if (path == "data/fuzz.json" || path == "templates/fuzz.json") {
      contents = input_;
      return true;
    }
    return shipped_.Read(path, contents, error);
  }

 private:
  std::string input_;
  platform::FolderAssetSource shipped_;
};

// Swallows the log: refusals are expected, and printing them would slow the fuzzer down.
class QuietLog : public platform::LogSink {
 public:
  void Info(std::string_view) override {}
  void Error(std::string_view) override {}
};

void FuzzAsset(FuzzedOverShipped& files) {
  platform::AssetLibrary library(files, app::GameSetup::Types());
  try {
    auto asset = library.LoadAsset("data/fuzz.json");
    platform::SceneDumper(app::GameSetup::Types()).DumpAsset(*asset);
  } catch (const AssetError&) {
  } catch (const std::runtime_error&) {
    // the dumper refuses what a file cannot say
  }
}

void FuzzTemplate(FuzzedOverShipped& files) {
  platform::Scene scene("fuzz");
  scene.MakeActive();
  platform::AssetLibrary library(files, app::GameSetup::Types());
  std::shared_ptr<const platform::LoadedTemplate> loaded;
  try {
    loaded = library.LoadTemplate("templates/fuzz.json");
  } catch (const AssetError&) {
    if (scene.ObjectCount() != 0) {
      std::fputs("a refused template left objects behind\n", stderr);
      std::abort();
    }
    return;
  }
  scene.Spawn(*loaded);
  scene.Spawn(*loaded);
  scene.RunPendingStarts();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietLog quiet;
  static platform::LogSink* const previous = platform::Log::SetSink(&quiet);
  (void)previous;
  FuzzedOverShipped files(std::string(reinterpret_cast<const char*>(data), size));
  FuzzAsset(files);
  FuzzTemplate(files);
  return 0;
}
