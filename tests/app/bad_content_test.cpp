// Every reproducer under tests/fixtures/bad_content: the shipped game data with one fault put in.
// A headless game on it must refuse to start with an error naming the file, place and reason.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/sim/headless_game.h"
#include "platform/core/log.h"
#include "support/patched_asset_source.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Reproducers() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(HEXGROVE_FIXTURE_DIR) / "bad_content")) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // directory_iterator gives entries in no fixed order; sorting keeps the order of failures the
  // same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

nlohmann::json ReadCase(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

MatchOverrides OverridesOf(const nlohmann::json& reproducer) {
  MatchOverrides overrides;
  // operator[] on a const json does not create a missing key, so the key has to be checked first.
  // A reproducer without it gets default overrides.
  if (!reproducer.contains("overrides")) return overrides;
  const nlohmann::json& given = reproducer["overrides"];
  // A field the reproducer leaves out becomes -1, so it may name just the one it needs.
  overrides.board = given.value("board", -1);
  overrides.opponents = given.value("opponents", -1);
  overrides.level = given.value("level", -1);
  return overrides;
}

TEST(BadContent, EveryReproducerIsRefusedWithFilePlaceAndReason) {
  const std::vector<fs::path> files = Reproducers();
  // Without this, an empty fixture folder would pass the test without a single check.
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const nlohmann::json reproducer = ReadCase(file);
    platform::LogCapture log;
    HeadlessGame::Setup setup;
    setup.source = std::make_shared<testing_support::PatchedAssetSource>(GameSetup::DefaultAssetFolder(), reproducer);
    setup.overrides = OverridesOf(reproducer);
    try {
      HeadlessGame game(setup);
      game.RunFrame();  // the first activations: the board is laid here
      ADD_FAILURE() << "started: " << reproducer["fault"].get<std::string>();
    } catch (const std::exception& error) {
      const std::string message = error.what();
      // The nlohmann library puts json.exception in the text of its own errors, so finding it
      // means a parse or type error got out without the game's wording.
      EXPECT_EQ(message.find("json.exception"), std::string::npos) << "a raw library error: " << message;
      const nlohmann::json& refused = reproducer["refused"];
      // The key holds one string or an array of strings, and the message must contain each of
      // them. A single string "x" is handled as ["x"]. The conditional makes a temporary array,
      // which the range-for keeps alive for the loop.
      for (const nlohmann::json& part : refused.is_array() ? refused : nlohmann::json::array({refused})) {
        EXPECT_NE(message.find(part.get<std::string>()), std::string::npos) << message;
      }
    }
  }
}

}  // namespace
}  // namespace app
