#include "platform/assets/parsed_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/assets/memory_asset_source.h"
#include "platform/assets/scene_dumper.h"
#include "platform/assets/scene_list.h"
#include "support/scene_fixture.h"
#include "tests/platform/assets/asset_test_types.h"

namespace platform {
namespace {

using asset_test::Palette;
using asset_test::Probe;

// Holds a palette (an asset naming another asset).
class PaletteHolder : public Component {
 public:
  static constexpr const char* kTypeName = "PaletteHolder";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& v) override { Field(v, "palette", palette); }
  AssetRef<Palette> palette;
};

// A component whose default material is made in code, not named by any file.
class MadeInCode : public Component {
 public:
  static constexpr const char* kTypeName = "MadeInCode";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& v) override { Field(v, "material", material); }
  AssetRef<MaterialAsset> material{std::make_shared<MaterialAsset>()};
};

TypeRegistry& Registry() {
  static TypeRegistry registry = [] {
    TypeRegistry made;
    RegisterPlatformTypes(made);
    made.Register<Probe>();
    made.Register<Palette>();
    made.Register<PaletteHolder>();
    made.Register<MadeInCode>();
    made.RegisterMethod<Probe>("Ping", &Probe::Ping);
    return made;
  }();
  return registry;
}

// Files that stay as they were first read, counting the reads that reach them.
class FixedSource : public AssetSource {
 public:
  bool Read(const std::string& path, std::string& contents, std::string& error) override {
    ++reads;
    return files.Read(path, contents, error);
  }
  bool FilesFixed() const override { return true; }
  MemoryAssetSource files;
  int reads = 0;
};

class ParsedSceneTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    source_->files.Add("data/red.json", R"({"type": "Material", "fields": {"color": [1, 0, 0]}})");
    source_->files.Add("data/palette.json",
                       R"({"type": "Palette", "fields": {"main": {"asset": "data/red.json"}, "names": ["a", "b"]}})");
    source_->files.Add("templates/t.json", R"({"name": "T", "components": [{"type": "Probe", "fields": {
        "count": 3, "material": {"asset": "data/red.json"}, "peer": {"ref": "T/Child"}}}],
        "children": [{"name": "Child", "components": [{"type": "Probe"}]}]})");
    source_->files.Add("scenes/s.json", R"({"objects": [
      {"name": "A", "position": [1, 2, 3], "components": [
        {"type": "Probe", "fields": {"label": "first", "numbers": [4, 5], "route": [{"label": "w", "wait": 2}],
          "target": {"ref": "B"}, "material": {"asset": "data/red.json"}, "spawn": {"template": "templates/t.json"},
          "onPing": [{"target": "B", "component": "Probe", "method": "Ping"}], "mood": "Angry"}},
        {"type": "PaletteHolder", "fields": {"palette": {"asset": "data/palette.json"}}}]},
      {"name": "B", "tag": "Player", "active": false, "components": [{"type": "Probe"}]},
      {"template": "templates/t.json", "name": "Copy", "overrides": [{"component": "Probe", "fields": {"count": 9}}]}
    ]})");
    SceneList(source_, Registry()).Add(scenes_, "scenes/s.json");
  }

  SceneObject& Root(const std::string& name) {
    for (SceneObject* root : ActiveScene().Roots()) {
      if (root->Name() == name) return *root;
    }
    throw std::out_of_range("no root " + name);
  }
  Probe& ProbeOf(const std::string& name) { return *Root(name).GetComponent<Probe>(); }
  // The scene and a copy spawned from the scene's template, as files would say them.
  std::string Dump() {
    SceneObject& spawned = ProbeOf("A").spawn.Get()->Build(ActiveScene(), nullptr);
    const SceneDumper dumper(Registry());
    std::string dump = dumper.DumpScene(ActiveScene()).dump(1) + dumper.DumpObject(spawned).dump(1);
    ActiveScene().DestroyImmediate(spawned);
    return dump;
  }

  std::shared_ptr<FixedSource> source_ = std::make_shared<FixedSource>();
};

// A reload builds what a load from the files builds, and reads no file.
TEST_F(ParsedSceneTest, AReloadBuildsTheSameSceneWithoutReadingAFile) {
  scenes_.LoadNow(0);
  const int firstReads = source_->reads;
  const std::string first = Dump();
  for (int reload = 0; reload < 2; ++reload) {
    scenes_.LoadNow(0);
    EXPECT_EQ(Dump(), first) << "reload " << reload;
  }
  EXPECT_EQ(source_->reads, firstReads);
  // Bindings are wired to the new scene's objects.
  ProbeOf("A").onPing.Invoke();
  EXPECT_EQ(ProbeOf("B").pings, 1);
}

// Each load has data assets and templates of its own: what a match changes in a shared asset
// stays out of the next, while a file named twice is still one asset within a load.
TEST_F(ParsedSceneTest, EachReloadHasFreshAssetsAndTemplates) {
  scenes_.LoadNow(0);
  const std::shared_ptr<MaterialAsset> firstMaterial = ProbeOf("A").material.Shared();
  const std::shared_ptr<Palette> firstPalette = Root("A").GetComponent<PaletteHolder>()->palette.Shared();
  const std::shared_ptr<const SceneTemplate> firstTemplate = ProbeOf("A").spawn.Shared();
  firstMaterial->color = Color::White();
  firstPalette->names.clear();

  scenes_.LoadNow(0);
  Probe& probe = ProbeOf("A");
  const Palette& palette = *Root("A").GetComponent<PaletteHolder>()->palette;
  EXPECT_NE(probe.material.Get(), firstMaterial.get());
  EXPECT_NE(probe.spawn.Get(), firstTemplate.get());
  EXPECT_FLOAT_EQ(probe.material->color.g, 0.0f);
  EXPECT_EQ(palette.names.size(), 2u);
  EXPECT_EQ(palette.main.Get(), probe.material.Get());
  EXPECT_EQ(ProbeOf("Copy").material.Get(), probe.material.Get());
  EXPECT_EQ(ProbeOf("Copy").count, 9);
  SceneObject& spawned = probe.spawn.Get()->Build(ActiveScene(), nullptr);
  EXPECT_EQ(spawned.GetComponent<Probe>()->material.Get(), probe.material.Get());
  EXPECT_EQ(spawned.GetComponent<Probe>()->peer.Get(), spawned.GetTransform().Child(0)->GetSceneObject().GetComponent<Probe>());
}

// An asset no file names cannot be made anew, so such a scene is read from its files each time.
TEST_F(ParsedSceneTest, ASceneHoldingAnAssetMadeInCodeIsReadEveryLoad) {
  source_->files.Add("scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "MadeInCode"}]}]})");
  scenes_.LoadNow(0);
  const int firstReads = source_->reads;
  scenes_.LoadNow(0);
  EXPECT_EQ(source_->reads, 2 * firstReads);
}

}  // namespace
}  // namespace platform
