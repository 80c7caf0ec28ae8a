// A headless game reads each asset file once, whatever asks for it (the scene list, the loop
// settings, the check of the scene as written, the overrides' look at the opponent template) and
// however many matches it loads.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/sim/headless_game.h"
#include "app/sim/sim_runner.h"
#include "platform/assets/folder_asset_source.h"
#include "platform/core/scoped_engine_context.h"

namespace app {
namespace {

// The shipped asset folder, counting the reads of each file.
class CountingFolder : public platform::AssetSource {
 public:
  bool Read(const std::string& path, std::string& contents, std::string& error) override {
    ++reads[path];
    return folder.Read(path, contents, error);
  }
  platform::FolderAssetSource folder{SimRunner::DefaultAssetFolder()};
  std::map<std::string, int> reads;
};

TEST(HeadlessReads, EachFileIsReadOnceAcrossReloads) {
  struct Case {
    const char* label;
    int board;
    int opponents;
  };
  for (const Case& c : {Case{"as written", -1, -1}, Case{"with overrides", 6, 8}}) {
    platform::ScopedEngineContext context;
    auto files = std::make_shared<CountingFolder>();
    HeadlessGame::Setup setup;
    setup.source = files;
    setup.overrides.board = c.board;
    setup.overrides.opponents = c.opponents;
    HeadlessGame game(setup);
    game.RunFrame();
    game.Scenes().LoadNow(0);
    game.RunFrame();
    EXPECT_GT(files->reads.size(), 10u) << c.label;
    for (const auto& [path, count] : files->reads) EXPECT_EQ(count, 1) << c.label << ": " << path;
  }
}

}  // namespace
}  // namespace app
