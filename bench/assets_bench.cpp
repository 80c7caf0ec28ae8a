// Costs of the content model: loading a match-sized scene file, and spawning tiles from a
// parsed template (the per-tile cost is what board generation pays).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/assets/asset_library.h"
#include "platform/assets/loaded_template.h"
#include "platform/assets/memory_asset_source.h"
#include "platform/assets/type_registry.h"
#include "platform/platform_types.h"
#include "platform/scene/scene.h"

namespace {

using namespace platform;

// Built on the first call and then shared by reference, so each AssetLibrary made here works with
// the same registered types.
const TypeRegistry& Registry() {
  static TypeRegistry registry = [] {
    TypeRegistry made;
    RegisterPlatformTypes(made);
    return made;
  }();
  return registry;
}

// The smallest tile: one object with three components, the highlight present but disabled. Its
// material path must match an entry added in Files().
const char* kTile = R"({
  "name": "Tile", "layer": "Tiles",
  "components": [
    {"type": "MeshFilter", "fields": {"mesh": "HexTile", "boundsSize": [1.7, 0.4, 2]}},
    {"type": "MeshRenderer", "fields": {"materials": [{"asset": "data/materials/grass.json"}]}},
    {"type": "HighlightEffect", "enabled": false, "fields": {"outlineColor": [1, 1, 1, 1], "width": 0.05}}
  ]})";

// A tile with grass tufts and a tree below it: three objects.
const char* kDressedTile = R"({
  "name": "Tile", "layer": "Tiles",
  "components": [
    {"type": "MeshFilter", "fields": {"mesh": "HexTile"}},
    {"type": "MeshRenderer", "fields": {"materials": [{"asset": "data/materials/grass.json"}]}},
    {"type": "HighlightEffect", "enabled": false}
  ],
  "children": [
    {"name": "Grass", "position": [0, 0.2, 0], "components": [
      {"type": "MeshFilter", "fields": {"mesh": "GrassTufts"}},
      {"type": "MeshRenderer", "fields": {"materials": [{"asset": "data/materials/grass.json"},
        {"asset": "data/materials/grass.json"}, {"asset": "data/materials/grass.json"}]}}]},
    {"name": "Tree", "position": [0.3, 0.2, 0], "components": [
      {"type": "MeshFilter", "fields": {"mesh": "Tree"}},
      {"type": "MeshRenderer", "fields": {"materials": [{"asset": "data/materials/grass.json"}]}}]}
  ]})";

// A match scene laid out in the file: managers, HUD, camera and a 10 x 10 board of tiles
// (each a tile object with a grass child), about 230 objects.
std::string MatchScene() {
  // Six objects: camera, volume, and the HUD with its three children. With the board and two
  // objects for each of 100 tiles, the file describes 207. The button names its click target by
  // hierarchy path, so renaming Hud or Reload means changing that string as well.
  std::string objects = R"(
    {"name": "Main Camera", "position": [0, 12, -8], "rotation": [55, 0, 0],
     "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0.4, 0.7, 1]}}]},
    {"name": "Volume", "components": [{"type": "PostProcessVolume", "fields": {"hasColorSaturation": true}}]},
    {"name": "Hud", "layer": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "StartPanel", "components": [{"type": "RectTransform"}, {"type": "Panel", "fields": {"alpha": 1}}]},
      {"name": "Timer", "components": [{"type": "RectTransform"}, {"type": "Label", "fields": {"text": "1:00"}}]},
      {"name": "Reload", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": "Hud/Reload", "component": "Button", "method": "Click"}]}}]}
    ]})";
  std::string tiles;
  for (int z = 0; z < 10; ++z) {
    for (int x = 0; x < 10; ++x) {
      // JSON allows no trailing comma, so the separator goes in front of each tile but the first.
      if (!tiles.empty()) tiles += ',';
      tiles += R"({"name": "Tile)";
      // Row-major numbering keeps the names distinct: x = 3, z = 2 gives Tile23, placed at about
      // (5.19, 0, 3).
      tiles += std::to_string(x + z * 10);
      tiles += R"(", "layer": "Tiles", "position": [)";
      tiles += std::to_string(x * 1.73f);
      tiles += ", 0, ";
      tiles += std::to_string(z * 1.5f);
      tiles += R"(], "components": [
          {"type": "MeshFilter", "fields": {"mesh": "HexTile"}},
          {"type": "MeshRenderer", "fields": {"materials": [{"asset": "data/materials/grass.json"}]}},
          {"type": "HighlightEffect", "enabled": false}],
        "children": [{"name": "Grass", "components": [{"type": "MeshFilter", "fields": {"mesh": "GrassTufts"}},
          {"type": "MeshRenderer", "fields": {"materials": [{"asset": "data/materials/grass.json"}]}}]}]})";
    }
  }
  // The closing brackets end, in order, the board's children, the board, the object list and the
  // root.
  return R"({"objects": [)" + objects + R"(, {"name": "Board", "children": [)" + tiles + "]}]}";
}

// Holds the files as strings in memory, so the load figures contain no disk access. The paths are
// the ones the benchmarks and the material references ask for.
MemoryAssetSource& Files() {
  static MemoryAssetSource files = [] {
    MemoryAssetSource made;
    made.Add("data/materials/grass.json", R"({"type": "Material", "fields": {"color": [0.2, 0.7, 0.3]}})");
    made.Add("templates/tile.json", kTile);
    made.Add("templates/dressed_tile.json", kDressedTile);
    made.Add("scenes/match.json", MatchScene());
    return made;
  }();
  return files;
}

// Whole load of the match scene file: read, parse, check and build.
void BM_LoadMatchScene(benchmark::State& state) {
  size_t objects = 0;
  for (auto _ : state) {
    // Making and freeing the scene stay outside the timing. The scene is reset by hand because its
    // destructor would otherwise run at the end of the loop body, with the clock on again.
    state.PauseTiming();
    auto scene = std::make_unique<Scene>("match");
    state.ResumeTiming();
    // A new library for each iteration, so nothing an earlier one loaded can be reused and the
    // whole path from text to objects is measured.
    AssetLibrary library(Files(), Registry());
    library.LoadScene("scenes/match.json", *scene);
    objects = scene->ObjectCount();
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  // The rate counter divides the object total by the measured time and the invert flag turns that
  // round: 100 iterations of 200 objects in 0.26 s give 13 microseconds per object.
  state.counters["objects"] = static_cast<double>(objects);
  // Seconds per object of the file ("13u" = 13 microseconds).
  state.counters["per_object"] = benchmark::Counter(static_cast<double>(state.iterations() * objects),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadMatchScene)->Unit(benchmark::kMicrosecond);

// Building an already parsed match scene (what a reload would cost if parsing were cached).
void BM_BuildParsedMatchScene(benchmark::State& state) {
  // Library and prototype are made once, before the loop, which leaves only Instantiate in the
  // timed part.
  AssetLibrary library(Files(), Registry());
  const HierarchyPrototype prototype = library.ParseScene("scenes/match.json");
  // Receives raw pointers into a scene that is destroyed in the same iteration, so they must not
  // be followed after the reset.
  std::vector<SceneObject*> built;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>("match");
    state.ResumeTiming();
    prototype.Instantiate(*scene, nullptr, built);
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildParsedMatchScene)->Unit(benchmark::kMicrosecond);

// 10,000 spawns of a parsed template into one scene; reports the cost per tile.
void SpawnTiles(benchmark::State& state, const char* path) {
  // Loading the template happens before the loop, so file reading and parsing do not count towards
  // the cost per tile.
  AssetLibrary library(Files(), Registry());
  const std::shared_ptr<const LoadedTemplate> tile = library.LoadTemplate(path);
  constexpr int kTiles = 10000;
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration starts from an empty scene; reusing one would make the result depend on how
    // many iterations ran. The figure is thus an average over a scene growing from 0 to 10,000
    // tiles.
    auto scene = std::make_unique<Scene>("board");
    state.ResumeTiming();
    for (int i = 0; i < kTiles; ++i) {
      // Lays the tiles out 100 to a row: i = 1234 lands at x = 34, z = 12.
      scene->Spawn(*tile, Vec3(static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100)), math::Identity());
    }
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  // Counts tiles, not iterations: an iteration of 6.9 ms comes out as 690 ns per tile.
  state.SetItemsProcessed(state.iterations() * kTiles);
  // Seconds per spawned tile ("690n" = 690 nanoseconds).
  state.counters["per_tile"] = benchmark::Counter(static_cast<double>(state.iterations() * kTiles),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SpawnTiles(benchmark::State& state) { SpawnTiles(state, "templates/tile.json"); }
BENCHMARK(BM_SpawnTiles)->Unit(benchmark::kMillisecond);

// One item is still one tile although three objects are built, so compare per_tile with the plain
// tile's figure to see what the two children add.
void BM_SpawnDressedTiles(benchmark::State& state) { SpawnTiles(state, "templates/dressed_tile.json"); }
BENCHMARK(BM_SpawnDressedTiles)->Unit(benchmark::kMillisecond);

}  // namespace
