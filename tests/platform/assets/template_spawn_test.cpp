/*
 * Spawns copies of a template file into an empty scene and checks what each copy owns and what it
 * shares. References and bound events have to stay inside a copy, while materials, the template
 * and its path texts are shared. The fixture loads the tile template once through a library over
 * the fixture folder, and the tests spawn from it or build a second library over files held in
 * memory. Further tests cover the library's cache, cycles between files, and dumping a copy back
 * to a file.
 */
#include <gtest/gtest.h>

#include "platform/assets/asset_library.h"
#include "platform/assets/folder_asset_source.h"
#include "platform/assets/loaded_template.h"
#include "platform/assets/memory_asset_source.h"
#include "platform/assets/scene_dumper.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "support/scene_fixture.h"
#include "tests/platform/assets/asset_test_types.h"

namespace platform {
namespace {

using asset_test::Journal;
using asset_test::Probe;
using asset_test::TestRegistry;

// The members depend on each other in order of declaration: the library reads from source_, and
// tile_ comes from the library. Reordering them would initialize library_ from a source that does
// not exist yet.
class TemplateSpawnTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Journal().clear();
    tile_ = library_.LoadTemplate("templates/tile.json");
    // Spawning needs an active scene. An empty one keeps the journal and the lookups free of other
    // objects.
    LoadScene([](Scene&) {});
  }

  FolderAssetSource source_{HEXGROVE_FIXTURE_DIR};
  AssetLibrary library_{source_, TestRegistry()};
  std::shared_ptr<const LoadedTemplate> tile_;
};

TEST_F(TemplateSpawnTest, ReferencesInsideACopyPointAtThatCopy) {
  SceneObject& first = ActiveScene().Spawn(*tile_, Vec3(1, 0, 0), math::Identity());
  SceneObject& second = ActiveScene().Spawn(*tile_, Vec3(2, 0, 0), math::Identity());
  for (SceneObject* copy : {&first, &second}) {
    Probe* root = copy->GetComponent<Probe>();
    // Checked with ASSERT because Child(0) is used next.
    ASSERT_EQ(copy->GetTransform().ChildCount(), 1);
    SceneObject& top = copy->GetTransform().Child(0)->GetSceneObject();
    EXPECT_EQ(root->target.Get(), copy);
    EXPECT_EQ(root->peer.Get(), top.GetComponent<Probe>());
    EXPECT_EQ(root->anchor.Get(), &top.GetTransform());
    EXPECT_EQ(top.GetComponent<Probe>()->peer.Get(), root);
    // Bound events call into the same copy.
    root->onPing.Invoke();
    // Each copy's child counts one ping right after its own root's event. If the second copy's
    // event went to the first copy, its own child would stay at 0.
    EXPECT_EQ(top.GetComponent<Probe>()->pings, 1);
  }
  EXPECT_EQ(first.GetTransform().Position(), Vec3(1, 0, 0));
  // The child keeps its offset of 0.5 upward from the root: (1, 0, 0) + (0, 0.5, 0), with no
  // rotation to turn it. The second spawn at x = 2 did not move the first copy.
  EXPECT_EQ(first.GetTransform().Child(0)->Position(), Vec3(1, 0.5f, 0));
  EXPECT_EQ(first.Layer(), Layers::NameToLayer("Tiles"));
}

TEST_F(TemplateSpawnTest, CopiesShareAssetsAndRunCreationDuringTheSpawn) {
  SceneObject& first = ActiveScene().Spawn(*tile_);
  // The journal was cleared before the template was loaded, so loading it logs nothing. The
  // entries appear as soon as Spawn returns, before a frame has run, parent before child.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"create:Tile", "create:Top"}));
  SceneObject& second = ActiveScene().Spawn(*tile_);
  auto* a = first.GetComponent<MeshRenderer>();
  auto* b = second.GetComponent<MeshRenderer>();
  // Compares addresses: both copies draw with the same material object, and so does the Probe
  // field that names it.
  EXPECT_EQ(a->SharedMaterial(0), b->SharedMaterial(0));
  EXPECT_EQ(first.GetComponent<Probe>()->material.Get(), a->SharedMaterial(0));
  // Edits to one copy's fields stay in that copy.
  first.GetComponent<Probe>()->label = "changed";
  EXPECT_EQ(second.GetComponent<Probe>()->label, "tile");
  StepFrames(1);
  // Start steps wait for the frame, one for each of the two copies.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "start:Tile"), 2);
}

TEST_F(TemplateSpawnTest, TheLibrarySharesOneTemplatePerFile) {
  EXPECT_EQ(library_.LoadTemplate("templates/tile.json"), tile_);
  // Another spelling of the same path finds the cached template, so paths are normalized before
  // the lookup.
  EXPECT_EQ(library_.LoadTemplate("./templates//tile.json"), tile_);
  EXPECT_EQ(library_.LoadAsset("data/materials/grass.json"), library_.LoadAsset("data/materials/grass.json"));
  auto palette = library_.LoadAssetAs<asset_test::Palette>("data/palette.json");
  // An asset named inside another asset comes from the same cache as one loaded directly.
  EXPECT_EQ(palette->main.Get(), library_.LoadAsset("data/materials/grass.json").get());
  EXPECT_EQ(palette->names, (std::vector<std::string>{"Moss", "Fern"}));
  EXPECT_EQ(palette->SourcePath(), "data/palette.json");
  // The file loads as a material, so asking for it as a Palette is an error rather than a null
  // result.
  EXPECT_THROW(library_.LoadAssetAs<asset_test::Palette>("data/materials/grass.json"), AssetError);
}

TEST_F(TemplateSpawnTest, FilesThatNameThemselvesAreRefused) {
  MemoryAssetSource files;
  files.Add("templates/a.json",
            R"({"name": "A", "components": [{"type": "Probe", "fields": {"spawn": {"template": "templates/b.json"}}}]})");
  files.Add("templates/b.json",
            R"({"name": "B", "components": [{"type": "Probe", "fields": {"spawn": {"template": "templates/a.json"}}}]})");
  AssetLibrary library(files, TestRegistry());
  try {
    library.LoadTemplate("templates/a.json");
    FAIL() << "a cycle was accepted";
  } catch (const AssetError& error) {
    // The message has to show the whole chain with the first file repeated at the end, so the
    // reader can see where the loop closes.
    EXPECT_NE(std::string(error.what()).find("templates/a.json -> templates/b.json -> templates/a.json"),
              std::string::npos)
        << error.what();
  }
  // After the failure, nothing broken stays cached.
  files.Add("templates/b.json", R"({"name": "B"})");
  // The new b.json no longer names a.json. The load succeeds only if the failed attempt left
  // neither file marked as loading and did not keep the old content of b.json.
  EXPECT_NO_THROW(library.LoadTemplate("templates/a.json"));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(TemplateSpawnTest, ADumpedCopyLoadsBackAsTheSameTemplate) {
  SceneDumper dumper(TestRegistry());
  SceneObject& copy = ActiveScene().Spawn(*tile_);
  const nlohmann::ordered_json first = dumper.DumpObject(copy);

  MemoryAssetSource dumped;
  dumped.Add("templates/copy.json", first.dump());
  // Stored under a path of its own, so that loading it reads the dump and not the original
  // material in the fixture folder.
  dumped.Add("data/grass_copy.json", dumper.DumpAsset(*library_.LoadAsset("data/materials/grass.json")).dump());
  asset_test::LayeredSource layered(dumped, source_);
  // A second library starts with an empty cache, so the template and the material are built from
  // the dumped text.
  AssetLibrary library(layered, TestRegistry());
  SceneObject& again = ActiveScene().Spawn(*library.LoadTemplate("templates/copy.json"));
  EXPECT_EQ(dumper.DumpObject(again), first);
  // Equal dumps show equal paths; this checks that the reference also resolved to the new copy's
  // own child.
  EXPECT_EQ(again.GetComponent<Probe>()->peer.Get(), again.GetTransform().Child(0)->GetSceneObject().GetComponent<Probe>());

  auto grass = library.LoadAssetAs<MaterialAsset>("data/grass_copy.json");
  auto original = library_.LoadAssetAs<MaterialAsset>("data/materials/grass.json");
  EXPECT_EQ(grass->color, original->color);
  EXPECT_EQ(grass->GetFloat("_IntersectionThresholdMax"), original->GetFloat("_IntersectionThresholdMax"));
  EXPECT_EQ(grass->GetColor("_EmissionColor"), original->GetColor("_EmissionColor"));
}

// A big board has a template field per tile: copies hold one shared path text, and each still
// names its file (and writes it back out) like a copy with its own string.
TEST_F(TemplateSpawnTest, CopiesShareTheTextOfATemplateFieldsPath) {
  MemoryAssetSource files;
  files.Add("templates/burst.json", R"({"name": "Burst"})");
  files.Add("templates/holder.json", R"({"name": "Holder", "components": [
    {"type": "Probe", "fields": {"spawn": {"template": "templates/burst.json"}}}]})");
  AssetLibrary library(files, TestRegistry());
  auto holder = library.LoadTemplate("templates/holder.json");
  const TemplateRef& first = ActiveScene().Spawn(*holder).GetComponent<Probe>()->spawn;
  const TemplateRef& second = ActiveScene().Spawn(*holder).GetComponent<Probe>()->spawn;
  EXPECT_EQ(first.Path(), "templates/burst.json");
  EXPECT_EQ(second.Path(), "templates/burst.json");
  // The two checks above would also pass with separate strings of equal text. This one requires
  // the copies to share it.
  EXPECT_EQ(first.SharedPath(), second.SharedPath());
  EXPECT_EQ(first.Get(), library.LoadTemplate("templates/burst.json").get());

  Probe& loose = ActiveScene().CreateObject("Loose").AddComponent<Probe>();
  // Copies the field out of a spawned object into one made in code. The dump below shows that the
  // path travels with the assignment.
  loose.spawn = first;
  EXPECT_EQ(SceneDumper(TestRegistry()).DumpObject(loose.GetSceneObject())["components"][0]["fields"]["spawn"]["template"],
            "templates/burst.json");
  loose.spawn.SetPath({});
  EXPECT_EQ(loose.spawn.Path(), "");
  EXPECT_EQ(first.Path(), "templates/burst.json");  // clearing one copy leaves the others
}

TEST_F(TemplateSpawnTest, TheDumperRefusesWhatAFileCannotSay) {
  SceneDumper dumper(TestRegistry());
  SceneObject& copy = ActiveScene().Spawn(*tile_);
  // Held by reference from a live copy, whose child is dumped here without its parent.
  SceneObject& top = copy.GetTransform().Child(0)->GetSceneObject();
  // Top's probe refers to the tile root, which a dump of Top alone does not hold.
  EXPECT_THROW(dumper.DumpObject(top), std::runtime_error);

  SceneObject& loose = ActiveScene().CreateObject("Loose");
  Probe& probe = loose.AddComponent<Probe>();
  probe.material.Reset(std::make_shared<MaterialAsset>());  // made in code: no file to name
  EXPECT_THROW(dumper.DumpObject(loose), std::runtime_error);
  // With the material cleared the same object can be dumped, so the material was the reason for
  // the refusal.
  probe.material.Reset(nullptr);
  EXPECT_NO_THROW(dumper.DumpObject(loose));

  // Two children with one name: a reference to the second could not be read back.
  SceneObject& twins = ActiveScene().CreateObject("Twins");
  ActiveScene().CreateObject("Same", &twins.GetTransform());
  // Its path would be Twins/Same, just like that of the first child, and a reader of the file
  // could not tell which one is meant.
  SceneObject& second = ActiveScene().CreateObject("Same", &twins.GetTransform());
  twins.AddComponent<Probe>().target = Ref<SceneObject>(&second);
  EXPECT_THROW(dumper.DumpObject(twins), std::runtime_error);

  // Local to this test and not in TestRegistry. `loose` could be dumped before this component was
  // added, so the component is what causes the refusal.
  class Unregistered : public Component {};
  loose.AddComponent<Unregistered>();
  EXPECT_THROW(dumper.DumpObject(loose), std::runtime_error);
}

}  // namespace
}  // namespace platform
