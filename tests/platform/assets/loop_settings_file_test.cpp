/*
 * Checks how loop settings are read from JSON text: which values result, and which errors bad
 * input raises. Both tests go through ReadText, which puts the text in an in-memory file and lets
 * LoopSettingsFile read it, so an AssetError travels straight out to the caller.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/asset_error.h"
#include "platform/assets/asset_library.h"
#include "platform/assets/loop_settings_file.h"
#include "platform/assets/memory_asset_source.h"
#include "platform/assets/type_registry.h"

namespace platform {
namespace {

constexpr const char* kPath = "settings/loop.json";

// The registry stays empty, as loop settings name no registered type. The result is returned by
// value and outlives the local source and library.
FrameLoopSettings ReadText(const std::string& text) {
  MemoryAssetSource source;
  source.Add(kPath, text);
  TypeRegistry registry;
  AssetLibrary library(source, registry);
  return LoopSettingsFile::Read(library, kPath);
}

TEST(LoopSettingsFileTest, GivenFieldsReplaceTheDefaultsAndMissingOnesKeepThem) {
  // Comparing with a default-constructed object keeps the test valid when the default values
  // change.
  const FrameLoopSettings defaults;
  const FrameLoopSettings both = ReadText(R"({"physicsStep": 0.01, "maxPhysicsStepsPerFrame": 3})");
  EXPECT_FLOAT_EQ(both.physicsStep, 0.01f);
  EXPECT_EQ(both.maxPhysicsStepsPerFrame, 3);
  const FrameLoopSettings none = ReadText("{}");
  EXPECT_FLOAT_EQ(none.physicsStep, defaults.physicsStep);
  EXPECT_EQ(none.maxPhysicsStepsPerFrame, defaults.maxPhysicsStepsPerFrame);
}

TEST(LoopSettingsFileTest, BadFilesNameTheFieldAndTheReason) {
  struct Case {
    const char* label;
    const char* text;
    const char* location;
    const char* reason;
  };
  // The range rows lie outside a bound: 0.5 exceeds 0.25, and 0 is below both 0.001 and the
  // minimum of 1 step. An empty location stands for the whole document.
  const Case cases[] = {
      {"not an object", "[0.02]", "", "expected an object"},
      {"unknown key", R"({"physicsStep": 0.02, "stepz": 1})", "/stepz", "unknown field 'stepz'"},
      {"wrong type", R"({"physicsStep": "fast"})", "/physicsStep", "expected a number"},
      {"step of zero", R"({"physicsStep": 0})", "/physicsStep", "out of range (0.001 to 0.25)"},
      {"step too long", R"({"physicsStep": 0.5})", "/physicsStep", "out of range (0.001 to 0.25)"},
      {"no steps per frame", R"({"maxPhysicsStepsPerFrame": 0})", "/maxPhysicsStepsPerFrame", "out of range (1 to 64)"},
      {"fractional steps", R"({"maxPhysicsStepsPerFrame": 2.5})", "/maxPhysicsStepsPerFrame", "integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      ReadText(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const AssetError& error) {
      EXPECT_EQ(error.File(), kPath);
      EXPECT_EQ(error.Location(), c.location);
      EXPECT_NE(error.Reason().find(c.reason), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace platform
