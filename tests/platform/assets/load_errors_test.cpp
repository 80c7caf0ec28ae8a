/*
 * Feeds broken scene files, held in memory, to AssetLibrary::LoadScene and checks the AssetError
 * that comes back. A table of BadFile rows, assembled from small JSON-building helpers, drives one
 * loop that compares the error with the row and then confirms that the target scene kept its
 * object and component counts. Two further tests stress size instead: extremely deep nesting must
 * end in an error, and thousands of cross-references must load. The helpers fix where their text
 * lands in the document, and the expected locations depend on that.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/assets/asset_error.h"
#include "platform/assets/asset_library.h"
#include "platform/assets/memory_asset_source.h"
#include "platform/scene/scene.h"
#include "tests/platform/assets/asset_test_types.h"

namespace platform {
namespace {

using asset_test::TestRegistry;

// A scene whose first object carries a Probe with `fields`, followed by `more` objects.
std::string ProbeScene(const std::string& fields, const std::string& more = "") {
  // Both arguments are pasted in as raw JSON, so a duplicate key or an overflowing number reaches
  // the parser exactly as written. The text before `fields` is 70 bytes long and puts the value at
  // /objects/0/components/0/fields; rewording it shifts the byte position one row expects. The
  // comma is added just when `more` has content, since a trailing one would be a syntax error.
  return R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": )" + fields + "}]}" +
         (more.empty() ? "" : ", " + more) + "]}";
}

// B holds a Marker and no Probe, so a reference to it can find the object and still fail on the
// component. Passing it twice makes the name B ambiguous.
const std::string kMarkerB = R"({"name": "B", "components": [{"type": "Marker"}]})";

// Both objects carry a Probe and neither a Marker, and the root is called U. Overrides can
// therefore miss by component (Marker on Arm), by object (Leg) or by reference path (Unit/Arm)
// against this one template.
const char* kUnitTemplate = R"({"name": "U", "components": [{"type": "Probe"}],
                                 "children": [{"name": "Arm", "components": [{"type": "Probe"}]}]})";
const std::map<std::string, std::string> kUnit = {{"templates/u.json", kUnitTemplate}};

// A scene whose only object instances `templateFile` with `overrides` (override entries).
std::string Instance(const std::string& overrides, const std::string& templateFile = "templates/u.json") {
  return R"({"objects": [{"template": ")" + templateFile + R"(", "overrides": [)" + overrides + "]}]}";
}

// Rows fill this aggregate by position, so reordering the members means reordering the table: four
// of them are strings, and a swap among those would still compile.
struct BadFile {
  // Names the row in failure output, and the loop also compares it to pick out the deep-nesting
  // row, so that label must be changed in both places.
  const char* label;
  std::string scene;                            // contents of scenes/bad.json (empty: no such file)
  std::map<std::string, std::string> others;    // further files
  // Often the scene, but a fault within a template or data asset names that file instead. An asset
  // of the wrong type is blamed on the scene, because the field that refers to it is there.
  std::string file;                             // the file the error names
  // An empty string is the JSON pointer to the whole document, used where the top-level value is
  // wrong or the file could not be read.
  std::string location;                         // JSON pointer (or "byte N") the error names
  std::string reason;                           // part of the reason
};

// Neighbouring rows often differ by one detail, which pins down the check that must fire: the enum
// number 1 lies between the listed 0 and 2, while 99 and -7 lie outside them.
std::vector<BadFile> BadFiles() {
  // Grows the nesting from the inside out: the leaf is wrapped 200 times, giving 201 objects on
  // one path. The text stays valid JSON, so the depth is the one thing to refuse.
  const std::string deep = [] {
    std::string nested = R"({"name": "leaf"})";
    for (int i = 0; i < 200; ++i) nested = R"({"name": "n", "children": [)" + nested + "]}";
    return R"({"objects": [)" + nested + "]}";
  }();
  // Must match the place where ProbeScene puts its fields. Indices in the pointer count from zero,
  // so badField + "/numbers/1" is the second entry of [1, "x"].
  const std::string badField = "/objects/0/components/0/fields";
  // Syntax errors are located by byte, counted from 1, and faults found after parsing by JSON
  // pointer. In the first row byte 27 is the `]` after the stray comma. 1e400 fits no double, so
  // the parser stops at byte 85, the last digit of the number; 1e300 parses and fails afterwards,
  // when the float field takes it, which is why that row expects a pointer.
  return {
      {"malformed JSON", R"({"objects": [{"name": "A",]})", {}, "scenes/bad.json", "byte 27", "syntax error"},
      {"number beyond a double", ProbeScene(R"({"speed": 1e400})"), {}, "scenes/bad.json", "byte 85", "number overflow"},
      {"number beyond a float", ProbeScene(R"({"speed": 1e300})"), {}, "scenes/bad.json", badField + "/speed",
       "number out of range"},
      {"not a scene", R"([1, 2])", {}, "scenes/bad.json", "", "expected a scene"},
      {"unknown scene entry", R"({"objects": [], "extra": 1})", {}, "scenes/bad.json", "/extra", "unknown scene entry"},
      {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", {},
       "scenes/bad.json", "/objects/0/components/0/type", "unknown component type 'Nope'"},
      {"component without type", R"({"objects": [{"name": "A", "components": [{"fields": {}}]}]})", {},
       "scenes/bad.json", "/objects/0/components/0", "component has no type"},
      {"unknown field", ProbeScene(R"({"sped": 1})"), {}, "scenes/bad.json", badField + "/sped",
       "unknown field 'sped'"},
      {"wrong type", ProbeScene(R"({"speed": "fast"})"), {}, "scenes/bad.json", badField + "/speed",
       "expected a number, found a string"},
      {"wrong type in a list", ProbeScene(R"({"numbers": [1, "x"]})"), {}, "scenes/bad.json",
       badField + "/numbers/1", "expected an integer, found a string"},
      {"wrong vector size", ProbeScene(R"({"offset": [1, 2]})"), {}, "scenes/bad.json", badField + "/offset",
       "expected an array of 3 numbers"},
      {"integer out of range", ProbeScene(R"({"count": 3000000000})"), {}, "scenes/bad.json", badField + "/count",
       "integer out of range"},
      {"fraction for an integer", ProbeScene(R"({"count": 1.5})"), {}, "scenes/bad.json", badField + "/count",
       "expected an integer"},
      {"unknown field of a nested record", ProbeScene(R"({"route": [{"lable": "a"}]})"), {}, "scenes/bad.json",
       badField + "/route/0/lable", "unknown field 'lable'"},
      {"unknown enum name", ProbeScene(R"({"mood": "Happy"})"), {}, "scenes/bad.json", badField + "/mood",
       "unknown value 'Happy' (one of: Calm (0), Angry (2))"},
      {"enum number between listed values", ProbeScene(R"({"mood": 1})"), {}, "scenes/bad.json", badField + "/mood",
       "value 1 is out of range (one of: Calm (0), Angry (2))"},
      {"enum number past the end", ProbeScene(R"({"mood": 99})"), {}, "scenes/bad.json", badField + "/mood",
       "value 99 is out of range"},
      {"negative enum number", ProbeScene(R"({"mood": -7})"), {}, "scenes/bad.json", badField + "/mood",
       "value -7 is out of range"},
      {"duplicate field", ProbeScene(R"({"speed": 1, "speed": 2})"), {}, "scenes/bad.json", badField + "/speed",
       "duplicate key 'speed'"},
      {"duplicate scene entry", R"({"objects": [], "objects": []})", {}, "scenes/bad.json", "/objects",
       "duplicate key 'objects'"},
      {"overlong string", ProbeScene(R"({"label": ")" + std::string(5000, 'x') + R"("})"), {}, "scenes/bad.json",
       badField + "/label", "a string of 5000 bytes is longer than the limit of 4096"},
      {"position far off the board", R"({"objects": [{"name": "A", "position": [0, 3e38, 0]}]})", {},
       "scenes/bad.json", "/objects/0/position/1", "coordinate beyond"},
      {"scale far off", R"({"objects": [{"name": "A", "scale": [-2e6, 1, 1]}]})", {}, "scenes/bad.json",
       "/objects/0/scale/0", "coordinate beyond"},
      {"bad curve key", ProbeScene(R"({"curve": [{"time": 0, "mode": "Step"}]})"), {}, "scenes/bad.json",
       badField + "/curve/0/mode", "unknown key mode 'Step'"},
      {"dangling reference", ProbeScene(R"({"peer": {"ref": "B/Nowhere"}})", kMarkerB), {}, "scenes/bad.json",
       badField + "/peer/ref", "dangling reference 'B/Nowhere': no object 'Nowhere' under 'B'"},
      {"reference without the component", ProbeScene(R"({"peer": {"ref": "B"}})", kMarkerB), {},
       "scenes/bad.json", badField + "/peer/ref", "'B' has no Probe"},
      {"ambiguous reference", ProbeScene(R"({"target": {"ref": "B"}})", kMarkerB + ", " + kMarkerB), {},
       "scenes/bad.json", badField + "/target/ref", "ambiguous reference 'B': 2 objects named 'B'"},
      {"reference in the wrong form", ProbeScene(R"({"target": "B"})", kMarkerB), {}, "scenes/bad.json",
       badField + "/target", "expected {\"ref\""},
      {"unknown layer", R"({"objects": [{"name": "A", "layer": "Sky"}]})", {}, "scenes/bad.json",
       "/objects/0/layer", "unknown layer 'Sky'"},
      {"unknown object field", R"({"objects": [{"name": "A", "childs": []}]})", {}, "scenes/bad.json",
       "/objects/0/childs", "unknown object field 'childs'"},
      {"object without a name", R"({"objects": [{"name": "A"}, {"tag": "x"}]})", {}, "scenes/bad.json",
       "/objects/1", "object has no name"},
      {"objects nested too deep", deep, {}, "scenes/bad.json", "", "nested more than"},
      {"unknown operation", ProbeScene(R"({"onPing": [{"target": "A", "component": "Probe", "method": "Pong"}]})"),
       {}, "scenes/bad.json", badField + "/onPing/0/method", "Probe has no bindable operation 'Pong'"},
      {"operation needing a value the event lacks",
       ProbeScene(R"({"onPing": [{"target": "A", "component": "Probe", "method": "Add"}]})"), {}, "scenes/bad.json",
       badField + "/onPing/0/method", "Probe.Add takes int but the event passes nothing"},
      {"operation needing another kind of value",
       ProbeScene(R"({"onCount": [{"target": "A", "component": "Probe", "method": "Rename"}]})"), {},
       "scenes/bad.json", badField + "/onCount/0/method", "takes string but the event passes int"},
      {"binding to an object without the component",
       ProbeScene(R"({"onPing": [{"target": "B", "component": "Probe", "method": "Ping"}]})", kMarkerB), {},
       "scenes/bad.json", badField + "/onPing/0/target", "'B' has no Probe"},
      {"binding to a missing object",
       ProbeScene(R"({"onPing": [{"target": "Z", "component": "Probe", "method": "Ping"}]})"), {},
       "scenes/bad.json", badField + "/onPing/0/target", "dangling reference 'Z'"},
      {"missing scene file", "", {}, "scenes/bad.json", "", "file not found"},
      {"missing template", ProbeScene(R"({"spawn": {"template": "templates/none.json"}})"), {},
       "templates/none.json", "",
       "file not found (referenced from scenes/bad.json at /objects/0/components/0/fields/spawn)"},
      {"bad field inside a template", ProbeScene(R"({"spawn": {"template": "templates/t.json"}})"),
       {{"templates/t.json", R"({"name": "T", "components": [{"type": "Probe", "fields": {"count": true}}]})"}},
       "templates/t.json", "/components/0/fields/count", "expected an integer, found a boolean"},
      {"missing data asset", ProbeScene(R"({"material": {"asset": "data/none.json"}})"), {}, "data/none.json", "",
       "file not found"},
      {"data asset of the wrong type", ProbeScene(R"({"material": {"asset": "data/p.json"}})"),
       {{"data/p.json", R"({"type": "Palette"})"}}, "scenes/bad.json", badField + "/material",
       "data/p.json holds a Palette; this field takes a Material"},
      {"unknown data asset type", ProbeScene(R"({"material": {"asset": "data/x.json"}})"),
       {{"data/x.json", R"({"type": "Nope", "fields": {}})"}}, "data/x.json", "/type",
       "unknown data asset type 'Nope'"},
      {"bad field inside a data asset", ProbeScene(R"({"material": {"asset": "data/m.json"}})"),
       {{"data/m.json", R"({"type": "Material", "fields": {"color": [1, 1]}})"}}, "data/m.json", "/fields/color",
       "expected an array of 3 or 4 numbers"},
      {"instance of a missing template", Instance("", "templates/none.json"), {}, "templates/none.json", "",
       "file not found (referenced from scenes/bad.json at /objects/0/template)"},
      {"override of a field the component lacks", Instance(R"({"component": "Probe", "fields": {"sped": 1}})"),
       kUnit, "scenes/bad.json", "/objects/0/overrides/0/fields/sped", "unknown field 'sped'"},
      {"override of a nested field the record lacks",
       Instance(R"({"component": "Probe", "fields": {"home": {"lable": "x"}}})"), kUnit, "scenes/bad.json",
       "/objects/0/overrides/0/fields/home/lable", "unknown field 'lable'"},
      {"override of a component the object lacks", Instance(R"({"object": "Arm", "component": "Marker"})"), kUnit,
       "scenes/bad.json", "/objects/0/overrides/0/component", "object 'Arm' of templates/u.json has no Marker"},
      {"override of an object the template lacks", Instance(R"({"object": "Leg", "component": "Probe"})"), kUnit,
       "scenes/bad.json", "/objects/0/overrides/0/object", "templates/u.json has no object 'Leg'"},
      {"override of one of two alike components",
       Instance(R"({"component": "Marker"})", "templates/twin.json"),
       {{"templates/twin.json", R"({"name": "T", "components": [{"type": "Marker"}, {"type": "Marker"}]})"}},
       "scenes/bad.json", "/objects/0/overrides/0/component", "has 2 Marker components"},
      {"two overrides of one component",
       Instance(R"({"component": "Probe", "fields": {}}, {"object": "", "component": "Probe"})"), kUnit,
       "scenes/bad.json", "/objects/0/overrides/1", "a second override of Probe on the root of templates/u.json"},
      {"override value of the wrong type", Instance(R"({"component": "Probe", "fields": {"count": "many"}})"), kUnit,
       "scenes/bad.json", "/objects/0/overrides/0/fields/count", "expected an integer, found a string"},
      {"override path that leads nowhere", Instance(R"({"component": "Probe", "fields": {"peer": {"ref": "Unit/Arm"}}})"),
       kUnit, "scenes/bad.json", "/objects/0/overrides/0/fields/peer/ref", "dangling reference 'Unit/Arm'"},
      {"instance with children of its own",
       R"({"objects": [{"template": "templates/u.json", "children": []}]})", kUnit, "scenes/bad.json",
       "/objects/0/children", "unknown instance field 'children'"},
      {"instance position far off", R"({"objects": [{"template": "templates/u.json", "position": [0, 0, 2e6]}]})",
       kUnit, "scenes/bad.json", "/objects/0/position/2", "coordinate beyond"},
      {"template that instances another", R"({"objects": [{"template": "templates/outer.json"}]})",
       {{"templates/outer.json", R"({"name": "O", "children": [{"template": "templates/u.json"}]})"},
        {"templates/u.json", kUnitTemplate}},
       "templates/outer.json", "/children/0/template", "a template cannot instance another"},
      {"file outside the asset folder", ProbeScene(R"({"material": {"asset": "../secret.json"}})"), {},
       "scenes/bad.json", badField + "/material/asset", "leaves the asset folder"},
  };
}

TEST(LoadErrorsTest, BadFilesAreRejectedWithFilePathAndReasonAndLeaveNothingBehind) {
  for (const BadFile& bad : BadFiles()) {
    SCOPED_TRACE(bad.label);
    MemoryAssetSource files;
    // Leaving the file out gives the missing-file case. Adding empty text instead would make the
    // file exist and test something else.
    if (!bad.scene.empty()) files.Add("scenes/bad.json", bad.scene);
    for (const auto& [path, contents] : bad.others) files.Add(path, contents);
    AssetLibrary library(files, TestRegistry());

    Scene scene("errors");
    // Something to lose: with a non-empty scene, the later count checks would notice a failed load
    // that cleared the scene as well as one that left new objects in it.
    scene.CreateObject("Existing").AddComponent<asset_test::Marker>();
    const size_t objects = scene.ObjectCount();
    const size_t components = scene.ComponentCount();
    try {
      library.LoadScene("scenes/bad.json", scene);
      // Records a failure without leaving the test, so the count checks and the remaining rows
      // still run. An exception of another type is not caught here and would end the loop.
      ADD_FAILURE() << "accepted";
    } catch (const AssetError& error) {
      EXPECT_EQ(error.File(), bad.file) << error.what();
      // Building a std::string makes this a comparison of text; two const char* would be compared
      // by address. The empty location in the deep-nesting row is not checked.
      if (bad.label != std::string("objects nested too deep")) {
        EXPECT_EQ(error.Location(), bad.location) << error.what();
      }
      EXPECT_NE(error.Reason().find(bad.reason), std::string::npos) << error.what();
      const std::string message = error.what();
      EXPECT_NE(message.find(bad.file), std::string::npos) << message;
    }
    // Reached whether the load was accepted or refused with an AssetError. Matching counts are
    // expected even for dangling references, where the objects themselves are well formed and the
    // fault lies in how they are linked.
    EXPECT_EQ(scene.ObjectCount(), objects);
    EXPECT_EQ(scene.ComponentCount(), components);
  }
}

// The 100000 opening brackets are matched by as many closing ones, so the refusal cannot be put
// down to a syntax error. Unbounded recursion would crash the test program instead of failing an
// expectation.
TEST(LoadErrorsTest, AHostileFileIsRejectedWithoutExhaustingTheStack) {
  MemoryAssetSource files;
  // Records nested inside records: the field reader must stop before the stack does.
  files.Add("scenes/deep.json", ProbeScene(R"({"route": [{"label": "a", "at": )" + std::string(100000, '[') +
                                           std::string(100000, ']') + "}]}"));
  AssetLibrary library(files, TestRegistry());
  Scene scene("hostile");
  EXPECT_THROW(library.LoadScene("scenes/deep.json", scene), AssetError);
  EXPECT_EQ(scene.ObjectCount(), 0u);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Many objects, each pointing at the one before it through a two-step path: every reference must
// land on its own object (each path step is looked up, never searched for, so this stays fast).
TEST(LoadErrorsTest, ManyReferencesResolveToTheirOwnObjects) {
  // Large enough for a scan to show: finding root names by walking the list would take about 200
  // million comparisons (20000 references times 10000 on average), against 40000 lookups for two
  // path steps each.
  constexpr int kObjects = 20000;
  std::string objects;
  for (int i = 0; i < kObjects; ++i) {
    // Object 0 has no predecessor and points at its own Slot. After that O1 points at O0/Slot, O2
    // at O1/Slot, and so on.
    const std::string previous = std::to_string(i == 0 ? 0 : i - 1);
    if (i) objects += ", ";
    // The children all share the name Slot, so only the first path step tells the targets apart.
    // For i = 5 this yields O5 with an anchor of O4/Slot.
    objects += R"({"name": "O)" + std::to_string(i) + R"(", "children": [{"name": "Slot"}], "components": [)" +
               R"({"type": "Probe", "fields": {"anchor": {"ref": "O)" + previous + R"(/Slot"}}}]})";
  }
  MemoryAssetSource files;
  files.Add("scenes/many.json", R"({"objects": [)" + objects + "]}");
  AssetLibrary library(files, TestRegistry());
  Scene scene("many");
  library.LoadScene("scenes/many.json", scene);
  ASSERT_EQ(scene.Roots().size(), static_cast<size_t>(kObjects));
  const SceneObject& last = *scene.Roots().back();
  const auto* probe = last.GetComponent<asset_test::Probe>();
  ASSERT_NE(probe, nullptr);
  ASSERT_NE(probe->anchor.Get(), nullptr);
  // The anchor is a Slot like the others, so its parent's name has to identify it: O19999 refers
  // to O19998/Slot.
  EXPECT_EQ(probe->anchor->Parent()->GetSceneObject().Name(), "O" + std::to_string(kObjects - 2));
}

}  // namespace
}  // namespace platform
