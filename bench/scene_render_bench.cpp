// Cost of turning a match-sized scene into a frame (the scene-to-renderer adapter alone) and of
// the adapter plus the GL render at the portrait reference size, on a board built in code:
// N × N tiles with grass and trees, six hovering characters with tanks, nozzles and beams, a
// burst, a fog plane and a HUD canvas.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/match/board_layout.h"
#include "game/presentation/game_look.h"
#include "game/presentation/game_meshes.h"
#include "platform/core/screen.h"
#include "platform/loop/frame_loop.h"
#include "platform/loop/scene_manager.h"
#include "platform/physics/components/capsule_collider.h"
#include "platform/physics/components/hex_prism_collider.h"
#include "platform/render/components/animation_controller.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/highlight_effect.h"
#include "platform/render/components/light.h"
#include "platform/render/components/material_asset.h"
#include "platform/render/components/mesh_filter.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/particle_effect.h"
#include "platform/render/components/render_settings.h"
#include "platform/render/components/water_beam_effect.h"
#include "platform/render/render_frame.h"
#include "platform/render/scene_view/scene_renderer.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/ui/components/canvas.h"
#include "platform/ui/components/image.h"
#include "platform/ui/components/label.h"
#include "platform/ui/components/rect_transform.h"

#if defined(HEXGROVE_HAS_GL) && defined(HEXGROVE_HAS_EGL)
#include "platform/render/gl/gl_api.h"

#include "bench/offscreen_target.h"
#include "platform/render/gl/egl_offscreen_context.h"
#include "platform/render/gl/gl_framebuffer.h"
#include "platform/render/gl/gl_renderer.h"
#endif

namespace platform {
namespace {

constexpr int kWidth = bench_support::kOffscreenWidth;
constexpr int kHeight = bench_support::kOffscreenHeight;
// One number drives the owner colours, the flying characters and the HUD rows. It also sizes
// kColors, so raising it without adding colours leaves the new entries zero-filled.
constexpr int kCharacters = 6;

// Indexed alike by tile owner, character and HUD row, so index 0 is the same blue in all three
// places.
const Color kColors[kCharacters] = {
    {0.2f, 0.55f, 0.95f, 1.0f}, {0.95f, 0.3f, 0.25f, 1.0f}, {0.98f, 0.75f, 0.15f, 1.0f},
    {0.55f, 0.3f, 0.85f, 1.0f}, {0.95f, 0.45f, 0.7f, 1.0f}, {0.25f, 0.75f, 0.55f, 1.0f},
};

// Makes a new asset on each call, even for an equal colour. Code that wants objects to share a
// material must keep the returned reference and pass it on, as the palettes in BuildBoard do.
AssetRef<MaterialAsset> Material(const Color& color) {
  auto material = std::make_shared<MaterialAsset>();
  material->color = color;
  return AssetRef<MaterialAsset>(material);
}

// Leaving out `materials` gives the renderer an empty list, as the tank and nozzle do. The
// returned reference lets the caller add components or hang children under the object.
SceneObject& Mesh(Scene& scene, const char* name, const char* mesh, Transform* parent,
                  std::vector<AssetRef<MaterialAsset>> materials = {}) {
  SceneObject& object = scene.CreateObject(name, parent);
  object.AddComponent<MeshFilter>().mesh = mesh;
  object.AddComponent<MeshRenderer>().materials = std::move(materials);
  return object;
}

// Anchors and pivot share one point, so `position` is the offset from that point of the parent to
// the same point of the child. Anchor (1, 1) with (-30, -40) puts the timer 30 in from the right
// edge and 40 below the top.
SceneObject& UiRect(Scene& scene, const char* name, Transform& parent, const Vec2& anchor, const Vec2& position,
                    const Vec2& size) {
  SceneObject& object = scene.CreateObject(name, &parent);
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.pivot = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return object;
}

// A match-like scene on a board of size × size tiles.
void BuildBoard(Scene& scene, int size) {
  // The settings are reached through a static accessor, not through the scene, so they are reset
  // first to keep values set earlier in the process out of this scene.
  RenderSettings::Reset();
  RenderSettings& settings = RenderSettings::Current();
  settings.fog = true;
  settings.fogColor = {0.72f, 0.84f, 0.94f, 1.0f};
  settings.fogDensity = 0.03f;

  // Four palettes filled in kColors order, so an owner number indexes them directly. Tiles of one
  // owner share these material objects. The last Lerp argument is the pull toward the second
  // colour: blue's red channel of 0.2 becomes 0.2 + 0.8 × 0.2 = 0.36 in `base`, while trees go
  // three quarters of the way to green.
  std::vector<AssetRef<MaterialAsset>> base, grassOne, grassTwo, tree;
  for (const Color& color : kColors) {
    base.push_back(Material(Color::Lerp(color, Color::White(), 0.2f)));
    grassOne.push_back(Material(Color::Lerp(color, {0.3f, 0.75f, 0.25f, 1.0f}, 0.5f)));
    grassTwo.push_back(Material(Color::Lerp(color, {0.2f, 0.5f, 0.18f, 1.0f}, 0.5f)));
    tree.push_back(Material(Color::Lerp(color, {0.15f, 0.5f, 0.2f, 1.0f}, 0.75f)));
  }
  const int tileLayer = Layers::NameToLayer("Tiles");
  for (int z = 0; z < size; ++z) {
    for (int x = 0; x < size; ++x) {
      // Fixed arithmetic instead of random numbers, so a given size lays the same board on each
      // run. Tile (1, 0) gets owner 3 and state 3; tile (2, 0) gets owner 0 and state 2.
      const int owner = (x * 3 + z * 5) % kCharacters;
      // States build on each other: 0 is a sand-coloured tile, 1 an owner's tile, 2 adds grass and
      // 3 adds trees as well. Along a row the state runs 0, 3, 2, 1, so any four neighbours hold
      // one of each.
      const int state = (x * 7 + z * 13) % 4;
      // Sand-coloured tiles get a material of their own rather than a shared one: a 12 × 12 board
      // makes 36 of them, equal in colour but separate objects.
      SceneObject& tile = Mesh(scene, "tile", "HexTile", nullptr, {state == 0 ? Material({0.86f, 0.78f, 0.62f, 1.0f}) : base[owner]});
      tile.SetLayer(tileLayer);
      // Odd rows shift half a tile to the left so the hexagons interlock: tile (1, 1) sits at x =
      // 0.5.
      tile.GetTransform().SetPosition(Vec3(static_cast<float>(x) - (z % 2 ? 0.5f : 0.0f), 0.0f, static_cast<float>(z) * game::kRowPitch));
      // A hexagon 1 wide across its flats measures 2 / √3 ≈ 1.1547 from corner to corner, which is
      // its extent along z.
      tile.GetComponent<MeshFilter>()->bounds.size = Vec3(1.0f, 0.3f, 1.1547f);
      HexPrismCollider& collider = tile.AddComponent<HexPrismCollider>();
      collider.width = 1.0f;
      collider.height = 0.3f;
      // Every tile carries the component, but it is enabled on a single one, (6, 6) on a 12 × 12
      // board.
      tile.AddComponent<HighlightEffect>().SetEnabled(x == size / 2 && z == size / 2);
      SceneObject& grass = Mesh(scene, "grass", "GrassTufts", &tile.GetTransform(), {grassOne[owner], grassTwo[owner], grassOne[owner]});
      // Grass and trees are created for all tiles and then switched off by state, so the scene
      // also holds many inactive objects.
      grass.SetActive(state >= 2);
      SceneObject& trees = Mesh(scene, "trees", "Tree", &tile.GetTransform(), {tree[owner]});
      trees.SetActive(state >= 3);
    }
  }

  const Vec3 middle(static_cast<float>(size) * 0.5f, 0.0f, static_cast<float>(size) * 0.5f * game::kRowPitch);
  for (int i = 0; i < kCharacters; ++i) {
    const float around = static_cast<float>(i) / kCharacters * 2.0f * kPi;
    // Character 0 hovers over the middle and the other five stand on a ring around it, 60 degrees
    // apart. The ring's radius is 3, shrinking on boards under 9 tiles a side: 8 tiles give 2.8.
    const float reach = i == 0 ? 0.0f : std::min(3.0f, static_cast<float>(size) * 0.35f);
    SceneObject& root = scene.CreateObject("character");
    root.GetTransform().SetPosition(middle + Vec3(std::cos(around) * reach, 2.0f, std::sin(around) * reach));
    root.AddComponent<CapsuleCollider>().radius = 0.3f;
    SceneObject& model = Mesh(scene, "model", "CharacterBody", &root.GetTransform(), {Material(kColors[i])});
    AnimationController& animator = model.AddComponent<AnimationController>();
    for (const char* name : {"speed", "jet"}) {
      AnimationController::Parameter parameter;
      parameter.name = name;
      // The first letter picks the type: "speed" is a Float, "jet" a Bool. Both are declared here
      // before the setters below refer to them by name.
      parameter.type = name[0] == 's' ? AnimationController::ParameterType::Float : AnimationController::ParameterType::Bool;
      animator.parameters.push_back(parameter);
    }
    animator.SetBool("jet", true);
    animator.SetFloat("speed", 2.0f);
    SceneObject& tank = Mesh(scene, "tank", "WaterTank", &model.GetTransform());
    tank.GetTransform().SetLocalPosition(game::character_rig::kTankMount);
    SceneObject& nozzle = Mesh(scene, "nozzle", "Nozzle", &model.GetTransform());
    nozzle.GetTransform().SetLocalPosition(game::character_rig::kNozzleMount);
    SceneObject& beam = scene.CreateObject("beam", &nozzle.GetTransform());
    beam.AddComponent<WaterBeamEffect>();
    // The spray hangs under the beam, which hangs under the nozzle, so both follow the character's
    // model. That makes two WaterBeamEffect components per character, twelve in all.
    scene.CreateObject("spray", &beam.GetTransform()).AddComponent<WaterBeamEffect>().kind = WaterBeamEffect::Kind::Spray;
  }

  SceneObject& burst = scene.CreateObject("burst");
  burst.GetTransform().SetPosition(middle + Vec3(1.0f, 0.5f, 1.5f));
  ParticleEffect& particles = burst.AddComponent<ParticleEffect>();
  particles.startColor = kColors[1];
  // Far longer than the three short frames BoardScene runs, so the burst does not run out before
  // it is measured.
  particles.lifetime = 1000.0f;

  auto fog = Material({0.72f, 0.84f, 0.94f, 0.92f});
  fog->SetFloat("_IntersectionThresholdMax", 1.5f);
  SceneObject& plane = Mesh(scene, "vertical fog", "Quad", nullptr, {fog});
  // Lies 1.2 below the tiles' origin and is centred on the board; the scale of 400 below carries
  // it well past the edges of even the 100-tile board.
  plane.GetTransform().SetPosition(Vec3(middle.x, -1.2f, middle.z));
  plane.GetTransform().SetLocalScale(Vec3(400.0f, 1.0f, 400.0f));

  SceneObject& sun = scene.CreateObject("sun");
  sun.GetTransform().SetRotation(math::LookRotation(Vec3(-0.3f, -1.0f, 0.45f)));
  sun.AddComponent<Light>();

  SceneObject& camera = scene.CreateObject("camera");
  camera.SetTag("MainCamera");
  // The view direction is (0, -11, 9.5), about 49 degrees downward. These offsets do not grow with
  // the board, so a larger board is seen from the same distance.
  const Vec3 eye = middle + Vec3(0.0f, 11.0f, -7.5f);
  camera.GetTransform().SetPositionAndRotation(eye, math::LookRotation(middle + Vec3(0.0f, 0.0f, 2.0f) - eye));
  camera.AddComponent<Camera>().clearFlags = Camera::ClearMode::Skybox;

  SceneObject& canvas = scene.CreateObject("hud");
  canvas.AddComponent<Canvas>();
  for (int row = 0; row < kCharacters; ++row) {
    SceneObject& item = UiRect(scene, "row", canvas.GetTransform(), Vec2(0.0f, 1.0f),
                               Vec2(30.0f, -40.0f - 74.0f * static_cast<float>(row)), Vec2(430.0f, 64.0f));
    item.AddComponent<Image>().color = {1.0f, 1.0f, 1.0f, 0.85f};
    SceneObject& swatch = UiRect(scene, "swatch", item.GetTransform(), Vec2(0.0f, 0.5f), Vec2(12.0f, 0.0f), Vec2(40.0f, 40.0f));
    swatch.AddComponent<Image>().color = kColors[row];
    // Starts at 66, clear of the swatch that ends at 12 + 40 = 52, and ends at 426 inside the
    // 430-wide row.
    SceneObject& text = UiRect(scene, "text", item.GetTransform(), Vec2(0.0f, 0.5f), Vec2(66.0f, 0.0f), Vec2(360.0f, 64.0f));
    Label& label = text.AddComponent<Label>();
    // Gives "1 - 16.5% Player" in the first row down to "6 - 6.5% Player" in the last.
    label.text = std::to_string(row + 1) + " - " + std::to_string(16 - row * 2) + ".5% Player";
    label.fontSize = 34.0f;
    label.color = {0.15f, 0.15f, 0.2f, 1.0f};
    label.alignment = Label::Alignment::Left;
  }
  SceneObject& timer = UiRect(scene, "timer", canvas.GetTransform(), Vec2(1.0f, 1.0f), Vec2(-30.0f, -40.0f), Vec2(260.0f, 110.0f));
  timer.AddComponent<Image>().color = {1.0f, 1.0f, 1.0f, 0.85f};
  SceneObject& time = UiRect(scene, "time", timer.GetTransform(), Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(260.0f, 110.0f));
  Label& timeLabel = time.AddComponent<Label>();
  timeLabel.text = "1:59";
  timeLabel.fontSize = 80.0f;
  timeLabel.color = {0.15f, 0.15f, 0.2f, 1.0f};
}

// A loaded board scene and a frame loop over it, run a few frames so every object has started.
struct BoardScene {
  explicit BoardScene(int size) {
    // `size` is captured by value because the scene manager holds on to the builder until a load
    // runs it.
    scenes.AddScene("board", [size](Scene& scene) { BuildBoard(scene, size); });
    scenes.LoadNow(0);
    loop = std::make_unique<FrameLoop>(scenes);
    // Set before the first frame so that the HUD starts with the same size that is later passed to
    // Fill.
    Screen::SetSize(kWidth, kHeight);
    loop->RunFrames(3, 1.0f / 60.0f);
  }
  SceneManager scenes;
  // Declared after `scenes`, so it is destroyed first and the loop never outlives the manager it
  // was built on.
  std::unique_ptr<FrameLoop> loop;
};

// The scene is built outside the timed loop and not stepped inside it, so each iteration converts
// the same state into the same reused `frame`.
void BM_SceneFill(benchmark::State& state) {
  BoardScene board(static_cast<int>(state.range(0)));
  SceneRenderer view;
  game::GameLook::Install(view);
  RenderFrame frame;
  for (auto _ : state) {
    view.Fill(*board.scenes.ActiveScene(), kWidth, kHeight, frame);
    benchmark::DoNotOptimize(frame.meshes.data());
  }
  state.counters["meshes"] = view.Stats().meshes;
  state.counters["beams"] = view.Stats().beams;
  state.counters["ui_items"] = view.Stats().uiItems;
  state.counters["components"] = static_cast<double>(board.scenes.ActiveScene()->ComponentCount());
}
// From 12 to 100 tiles a side the board grows from 144 to 10,000 tiles while characters and HUD
// stay the same, so the difference between the results is the cost of tiles.
BENCHMARK(BM_SceneFill)->ArgName("board")->Arg(12)->Arg(100)->Unit(benchmark::kMicrosecond);

#if defined(HEXGROVE_HAS_GL) && defined(HEXGROVE_HAS_EGL)

using bench_support::Offscreen;
using bench_support::SharedOffscreen;

// One whole frame of the window: the adapter, then the render, finished on the device.
void BM_SceneFillAndRender(benchmark::State& state) {
  Offscreen& offscreen = SharedOffscreen();
  // Without a context there is no renderer or target to use either, so the benchmark reports the
  // stored reason and leaves before touching them.
  if (!offscreen.context) {
    state.SkipWithError(("no offscreen GL: " + offscreen.failure).c_str());
    return;
  }
  // GL calls go to the thread's current context, so this must come before the renders and glFinish
  // below.
  offscreen.context->MakeCurrent();
  BoardScene board(static_cast<int>(state.range(0)));
  SceneRenderer view;
  game::GameLook::Install(view);
  RenderFrame frame;
  for (auto _ : state) {
    view.Fill(*board.scenes.ActiveScene(), kWidth, kHeight, frame);
    offscreen.renderer->Render(frame, offscreen.target->Target());
    glFinish();  // count the rasterising, not just the submission
  }
  // Describes the last rendered frame alone, so the counters are per-frame figures and need no
  // division by the iteration count.
  const RenderStats& stats = offscreen.renderer->LastFrameStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instancesDrawn;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["gl_errors"] = offscreen.renderer->GlErrorCount();
}
BENCHMARK(BM_SceneFillAndRender)->ArgName("board")->Arg(12)->Unit(benchmark::kMillisecond);

#endif

}  // namespace
}  // namespace platform
