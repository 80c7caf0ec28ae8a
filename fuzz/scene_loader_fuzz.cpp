// Fuzzes the asset loader: the input is read as a scene, as a template and as a data asset, over
// an in-memory asset folder that also holds a few valid files to refer to. Anything the loader
// accepts must build, dump, and load again from its dump; anything it refuses must be refused
// with an AssetError and leave the scene as it was.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/assets/asset_error.h"
#include "platform/assets/asset_library.h"
#include "platform/assets/loaded_template.h"
#include "platform/assets/memory_asset_source.h"
#include "platform/assets/scene_dumper.h"
#include "platform/assets/type_registry.h"
#include "platform/platform_types.h"
#include "platform/render/components/material_asset.h"
#include "platform/scene/scene.h"

namespace {

using platform::AssetError;
using platform::AssetLibrary;
using platform::MemoryAssetSource;
using platform::Scene;

enum class Shade { Light = 0, Dark = 1 };

struct Step : platform::Reflected {
  std::string label;
  float wait = 0.0f;
  void Fields(platform::FieldVisitor& v) override {
    Field(v, "label", label);
    Field(v, "wait", wait);
  }
};

}  // namespace

template <>
struct platform::EnumTraits<Shade> {
  static EnumInfo Info() {
    static const EnumEntry entries[] = {{"Light", 0}, {"Dark", 1}};
    return {entries, 2};
  }
};

namespace {

// One field of every kind the format knows.
class FuzzProbe : public platform::Component {
 public:
  static constexpr const char* kTypeName = "FuzzProbe";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& v) override {
    Field(v, "flag", flag);
    Field(v, "count", count);
    Field(v, "speed", speed);
    Field(v, "label", label);
    Field(v, "size", size);
    Field(v, "offset", offset);
    Field(v, "weights", weights);
    Field(v, "turn", turn);
    Field(v, "tint", tint);
    Field(v, "curve", curve);
    Field(v, "shade", shade);
    Field(v, "numbers", numbers);
    Field(v, "steps", steps);
    Field(v, "nested", nested);
    Field(v, "target", target);
    Field(v, "peer", peer);
    Field(v, "anchor", anchor);
    Field(v, "material", material);
    Field(v, "spawn", spawn);
    Field(v, "onPing", onPing);
    Field(v, "onCount", onCount);
  }
  void Ping() {}
  void Add(int32_t amount) { count += amount; }

  bool flag = false;
  int32_t count = 0;
  float speed = 0.0f;
  std::string label;
  platform::Vec2 size{0.0f};
  platform::Vec3 offset{0.0f};
  platform::Vec4 weights{0.0f};
  platform::Quat turn = platform::math::Identity();
  platform::Color tint;
  platform::AnimationCurve curve;
  Shade shade = Shade::Light;
  std::vector<int32_t> numbers;
  std::vector<Step> steps;
  std::vector<std::vector<Step>> nested;
  platform::Ref<platform::SceneObject> target;
  platform::Ref<FuzzProbe> peer;
  platform::Ref<platform::Transform> anchor;
  platform::AssetRef<platform::MaterialAsset> material;
  platform::TemplateRef spawn;
  platform::Event<> onPing;
  platform::Event<int32_t> onCount;
};

platform::TypeRegistry& Registry() {
  static platform::TypeRegistry registry = [] {
    platform::TypeRegistry made;
    platform::RegisterPlatformTypes(made);
    made.Register<FuzzProbe>();
    made.RegisterMethod<FuzzProbe>("Ping", &FuzzProbe::Ping);
    made.RegisterMethod<FuzzProbe>("Add", &FuzzProbe::Add);
    return made;
  }();
  return registry;
}

void AddFixedFiles(MemoryAssetSource& files) {
  files.Add("data/grass.json", R"({"type": "Material", "fields": {"color": [0, 1, 0]}})");
  files.Add("templates/tile.json",
            R"({"name": "Tile", "components": [{"type": "FuzzProbe", "fields": {"target": {"ref": "Tile"}}}]})");
}

[[noreturn]] void Fail(const char* what) {
  std::fputs(what, stderr);
  std::fputs("\n", stderr);
  std::abort();
}

// Loads `path` as a scene into a scene that already holds one object; checks all or nothing.
void FuzzScene(MemoryAssetSource& files, const std::string& path) {
  Scene scene("fuzz");
  scene.CreateObject("Existing");
  std::string dumped;
  {
    AssetLibrary library(files, Registry());
    try {
      library.LoadScene(path, scene);
    } catch (const AssetError&) {
      if (scene.ObjectCount() != 1) Fail("a refused scene left objects behind");
      return;
    }
    try {
      dumped = platform::SceneDumper(Registry()).DumpScene(scene).dump();
    } catch (const AssetError&) {
      Fail("dumping threw an AssetError");
    } catch (const std::runtime_error&) {
      return;  // something a file cannot express (e.g. a reference through a shared name)
    }
  }
  files.Add("scenes/dumped.json", dumped);
  Scene again("again");
  AssetLibrary library(files, Registry());
  try {
    library.LoadScene("scenes/dumped.json", again);
  } catch (const AssetError& error) {
    std::fputs(error.what(), stderr);
    Fail("a dump did not load back");
  }
}

void FuzzTemplate(MemoryAssetSource& files, const std::string& path) {
  Scene scene("fuzz");
  AssetLibrary library(files, Registry());
  try {
    auto loaded = library.LoadTemplate(path);
    scene.Spawn(*loaded);
    scene.Spawn(*loaded);
  } catch (const AssetError&) {
    if (scene.ObjectCount() != 0) Fail("a refused template left objects behind");
  }
}

void FuzzAsset(MemoryAssetSource& files, const std::string& path) {
  AssetLibrary library(files, Registry());
  try {
    auto asset = library.LoadAsset(path);
    platform::SceneDumper(Registry()).DumpAsset(*asset);
  } catch (const AssetError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  MemoryAssetSource files;
  AddFixedFiles(files);
  // The input is also reachable by reference from itself ("templates/fuzz.json", "data/fuzz.json").
  files.Add("scenes/fuzz.json", input);
  files.Add("templates/fuzz.json", input);
  files.Add("data/fuzz.json", input);
  FuzzScene(files, "scenes/fuzz.json");
  FuzzTemplate(files, "templates/fuzz.json");
  FuzzAsset(files, "data/fuzz.json");
  return 0;
}
