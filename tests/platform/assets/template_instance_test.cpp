// Scene objects that instance a template file with per-field overrides: an instance loads to the
// same objects and values as the template written out in the scene with the overrides applied.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "platform/assets/asset_library.h"
#include "platform/assets/memory_asset_source.h"
#include "platform/assets/scene_dumper.h"
#include "platform/scene/scene.h"
#include "tests/platform/assets/asset_test_types.h"

namespace platform {
namespace {

using asset_test::Probe;
using asset_test::TestRegistry;
using nlohmann::json;

// A root and a child, each with a Probe; the root's fields touch every kind the overrides merge
// (plain values, a nested record, a list) and paths inside the template (a reference, a binding).
const char* kTemplate = R"({
  "name": "Unit", "tag": "Enemy", "position": [1, 2, 3],
  "components": [
    {"type": "Probe", "fields": {
      "count": 3, "label": "base", "numbers": [1, 2],
      "home": {"label": "home", "wait": 4},
      "peer": {"ref": "Unit/Arm"},
      "onPing": [{"target": "Unit/Arm", "component": "Probe", "method": "Ping"}]}},
    {"type": "Marker"}
  ],
  "children": [{"name": "Arm", "components": [{"type": "Probe", "fields": {"speed": 2}}]}]
})";

// Loads the scene text with kTemplate available as templates/unit.json and returns the dump of the
// result. Both forms of a case go through here, so any difference in the text comes from the scene
// entry alone.
std::string Dump(const std::string& sceneText) {
  MemoryAssetSource files;
  files.Add("templates/unit.json", kTemplate);
  files.Add("scenes/s.json", sceneText);
  AssetLibrary library(files, TestRegistry());
  Scene scene("s");
  library.LoadScene("scenes/s.json", scene);
  // Indented output puts each value on its own line, which makes a mismatch between two dumps easy
  // to find.
  return SceneDumper(TestRegistry()).DumpScene(scene).dump(1);
}

// The template's root, renamed and with `rootFields` and `armFields` as its Probes' fields.
std::string Written(const std::string& name, const std::string& position, const std::string& rootFields,
                    const std::string& armFields, const std::string& armEnabled = "true") {
  // The arguments are pasted in as JSON text: `name` is quoted here, the others must already be
  // valid JSON. Arm's enabled flag is written out even when true, though the template omits it, so
  // the comparison relies on true being the default.
  return R"({"name": ")" + name + R"(", "tag": "Enemy", "position": )" + position +
         R"(, "components": [{"type": "Probe", "fields": )" + rootFields + R"(}, {"type": "Marker"}],
            "children": [{"name": "Arm", "components": [{"type": "Probe", "enabled": )" + armEnabled +
         R"(, "fields": )" + armFields + "}]}]}";
}

// Repeats the root Probe's fields from kTemplate and has to change along with it. The reference
// and the binding are missing because their paths contain the object's name; RootFields adds them.
const std::string kBaseRoot = R"({"count": 3, "label": "base", "numbers": [1, 2], "home": {"label": "home", "wait": 4}})";

std::string RootFields(const std::string& name, const std::string& extra) {
  // Cuts the closing brace, appends the two fields that hold paths, and closes the object again.
  // For the name "U1" both paths become "U1/Arm". `extra` lands just before the brace, so text
  // passed there has to start with a comma.
  return kBaseRoot.substr(0, kBaseRoot.size() - 1) + R"(, "peer": {"ref": ")" + name +
         R"(/Arm"}, "onPing": [{"target": ")" + name + R"(/Arm", "component": "Probe", "method": "Ping"}])" + extra +
         "}";
}

// `text` with its first `from` replaced by `to`.
std::string Swap(std::string text, const std::string& from, const std::string& to) {
  // `from` must occur in the text. Otherwise find gives npos and replace throws std::out_of_range,
  // so a case that no longer fits the base text cannot pass unchanged.
  return text.replace(text.find(from), from.size(), to);
}

struct InstanceCase {
  const char* label;
  std::string instance;  // the scene's instance entry
  std::string written;   // the same object written out in full
};

TEST(TemplateInstanceTest, AnInstanceLoadsAsTheTemplateWrittenOutWithItsOverrides) {
  // The written form is derived from the base text, so each case shows just what its override
  // changes. For the nested record, wait goes from 4 to 1 while the label "home" stays; for the
  // list, [1, 2] becomes [5] with nothing kept. The root values case drops the opening brace with
  // substr(1) to put "active" in front. Renaming to U1 or U2 also changes the paths that come from
  // the template, while a path inside an override is used as it stands.
  const std::vector<InstanceCase> cases = {
      {"no overrides", R"({"template": "templates/unit.json"})",
       Written("Unit", "[1, 2, 3]", RootFields("Unit", ""), R"({"speed": 2})")},
      {"root values", R"({"template": "templates/unit.json", "name": "U1", "position": [7, 0, 9], "active": false})",
       R"({"active": false, )" + Written("U1", "[7, 0, 9]", RootFields("U1", ""), R"({"speed": 2})").substr(1)},
      {"a field", R"({"template": "templates/unit.json", "overrides": [
         {"component": "Probe", "fields": {"count": 9}}]})",
       Written("Unit", "[1, 2, 3]", Swap(RootFields("Unit", ""), R"("count": 3)", R"("count": 9)"), R"({"speed": 2})")},
      {"a nested record merges field by field", R"({"template": "templates/unit.json", "overrides": [
         {"component": "Probe", "fields": {"home": {"wait": 1}}}]})",
       Written("Unit", "[1, 2, 3]", Swap(RootFields("Unit", ""), R"("wait": 4)", R"("wait": 1)"), R"({"speed": 2})")},
      {"a list is replaced whole", R"({"template": "templates/unit.json", "overrides": [
         {"component": "Probe", "fields": {"numbers": [5]}}]})",
       Written("Unit", "[1, 2, 3]", Swap(RootFields("Unit", ""), "[1, 2]", "[5]"), R"({"speed": 2})")},
      {"a child's component and its enabled flag", R"({"template": "templates/unit.json", "overrides": [
         {"object": "Arm", "component": "Probe", "enabled": false, "fields": {"label": "arm"}}]})",
       Written("Unit", "[1, 2, 3]", RootFields("Unit", ""), R"({"speed": 2, "label": "arm"})", "false")},
      {"a path in an override is the scene's", R"({"template": "templates/unit.json", "name": "U2", "overrides": [
         {"object": "Arm", "component": "Probe", "fields": {"peer": {"ref": "U2"}, "target": {"ref": "Other"}}}]})",
       Written("U2", "[1, 2, 3]", RootFields("U2", ""), R"({"speed": 2, "peer": {"ref": "U2"}, "target": {"ref": "Other"}})")},
  };
  // Refers to itself, so its own path must still resolve with an instance next to it. It is also
  // what the last case's "Other" reference points to.
  const std::string other = R"({"name": "Other", "components": [{"type": "Probe", "fields": {"peer": {"ref": "Other"}}}]})";
  for (const InstanceCase& test : cases) {
    SCOPED_TRACE(test.label);
    // Objects before and after, referring into the instance, keep their places and paths.
    const auto scene = [&](const std::string& object) {
      // Last points at the Arm inside the object under test. Its path needs the root's name, read
      // from the entry, or "Unit" from the template when the entry gives none.
      return R"({"objects": [)" + other + ", " + object + R"(, {"name": "Last", "components": [{"type": "Probe",
               "fields": {"target": {"ref": ")" + json::parse(object).value("name", "Unit") + R"(/Arm"}}}]}]})";
    };
    EXPECT_EQ(Dump(scene(test.instance)), Dump(scene(test.written)));
  }
}

// Both instances get their paths from the same template text, so a path resolved without regard to
// the instance would send both to one Arm.
TEST(TemplateInstanceTest, InstancesOfOneTemplateEachPointIntoThemselves) {
  MemoryAssetSource files;
  files.Add("templates/unit.json", kTemplate);
  files.Add("scenes/s.json", R"({"objects": [{"template": "templates/unit.json", "name": "A"},
                                              {"template": "templates/unit.json", "name": "B"}]})");
  AssetLibrary library(files, TestRegistry());
  Scene scene("s");
  library.LoadScene("scenes/s.json", scene);
  ASSERT_EQ(scene.Roots().size(), 2u);
  for (SceneObject* root : scene.Roots()) {
    // Arm is the template's only child, so the front child is the right one.
    SceneObject& arm = root->GetTransform().Children().front()->GetSceneObject();
    Probe& probe = *root->GetComponent<Probe>();
    EXPECT_EQ(probe.peer.Get(), arm.GetComponent<Probe>()) << root->Name();
    probe.onPing.Invoke();
    // The count is read right after each root's own event. A binding that reached the other
    // instance would leave this Arm at 0.
    EXPECT_EQ(arm.GetComponent<Probe>()->pings, 1) << root->Name();
  }
}

}  // namespace
}  // namespace platform
