/*
 * Builds small scenes in code, lets a scene renderer turn them into a frame description, and
 * checks the frame and its counts. A test loads a scene, may change components or step time, and
 * then calls Fill, which rewrites the one frame kept by the fixture, so references from an earlier
 * Fill show the newer contents. A derived fixture adds a HUD to check how canvases become a flat
 * draw list. Another draws the frame through a shared offscreen GL context and reads pixels back,
 * finding them with the same camera matrices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/presentation/game_meshes.h"
#include "game/presentation/character_pose.h"
#include "game/presentation/game_look.h"
#include "game/match/board_layout.h"
#include "platform/core/screen.h"
#include "platform/render/camera_matrices.h"
#include "platform/render/components/animation_controller.h"
#include "platform/render/components/blob_shadow.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/highlight_effect.h"
#include "platform/render/components/light.h"
#include "platform/render/components/material_asset.h"
#include "platform/render/components/mesh_filter.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/particle_effect.h"
#include "platform/render/components/post_process_volume.h"
#include "platform/render/components/render_settings.h"
#include "platform/render/components/sea_surface.h"
#include "platform/render/components/water_beam_effect.h"
#include "platform/render/gl/egl_offscreen_context.h"
#include "platform/render/gl/gl_framebuffer.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/png_file.h"
#include "platform/render/scene_view/scene_renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/components/canvas.h"
#include "platform/ui/components/image.h"
#include "platform/ui/components/label.h"
#include "platform/ui/components/panel.h"
#include "platform/ui/components/rect_transform.h"
#include "support/scene_fixture.h"

namespace platform {
namespace {

// The screen, the frame and the framebuffer all take this size; projections and pixel lookups
// agree only while they match.
constexpr int kWidth = 180;
constexpr int kHeight = 320;
const Color kRed{0.9f, 0.1f, 0.1f, 1.0f};
const Color kBlue{0.1f, 0.2f, 0.9f, 1.0f};
// The red of 0.5 becomes about 128 in an 8-bit picture, which the drawing test uses to measure the
// half-opaque panel.
const Color kBackground{0.5f, 0.0f, 0.5f, 1.0f};

// Every call makes a separate asset, so a test can add a property to one without changing another
// of the same colour.
AssetRef<MaterialAsset> MakeMaterial(const Color& color) {
  auto material = std::make_shared<MaterialAsset>();
  material->color = color;
  return AssetRef<MaterialAsset>(material);
}

// The position is local, so with a parent it is an offset from it. The mesh is given by name and
// looked up only when the frame is filled, which lets tests use misspelt names. An empty material
// list leaves every slot to the mesh's default look.
SceneObject& AddMesh(Scene& scene, const std::string& name, const char* mesh, const Vec3& position,
                     std::vector<AssetRef<MaterialAsset>> materials = {}, Transform* parent = nullptr) {
  SceneObject& object = scene.CreateObject(name, parent);
  object.GetTransform().SetLocalPosition(position);
  object.AddComponent<MeshFilter>().mesh = mesh;
  object.AddComponent<MeshRenderer>().materials = std::move(materials);
  return object;
}

// A camera 10 units above the origin looking straight down: world +x is to the right of the
// picture and world +z up.
Camera& AddTopDownCamera(Scene& scene) {
  SceneObject& object = scene.CreateObject("camera");
  object.SetTag("MainCamera");
  // The view direction is parallel to the world's up axis, so forward (+z) is passed as the up
  // direction; it fixes which way the picture is turned.
  object.GetTransform().SetPositionAndRotation(Vec3(0.0f, 10.0f, 0.0f), math::LookRotation(math::kDown, math::kForward));
  Camera& camera = object.AddComponent<Camera>();
  camera.clearFlags = Camera::ClearMode::SolidColor;
  camera.backgroundColor = kBackground;
  camera.fieldOfView = 50.0f;
  return camera;
}

// Declares the parameters through which tests drive a character's pose: a number for walking, a
// flag for hovering and a trigger for the fall.
AnimationController& AddController(SceneObject& model) {
  AnimationController& controller = model.AddComponent<AnimationController>();
  const auto declare = [&](const char* name, AnimationController::ParameterType type) {
    AnimationController::Parameter parameter;
    parameter.name = name;
    parameter.type = type;
    controller.parameters.push_back(parameter);
  };
  declare("speed", AnimationController::ParameterType::Float);
  declare("jet", AnimationController::ParameterType::Bool);
  declare("fall", AnimationController::ParameterType::Trigger);
  return controller;
}

// Both pointers are borrowed from the scene, so they are of use only while that scene is loaded.
struct CanvasParts {
  Canvas* canvas = nullptr;
  SceneObject* root = nullptr;
};

CanvasParts AddCanvas(Scene& scene, const char* name = "canvas") {
  CanvasParts parts;
  parts.root = &scene.CreateObject(name);
  parts.canvas = &parts.root->AddComponent<Canvas>();
  return parts;
}

// Anchors are fractions of the parent. With equal anchors sizeDelta is the size itself; with
// anchors 0 and 1 it is added to the parent's size, so -20 in a parent 300 wide gives 280. The
// pivot keeps its default, the centre, unless a test changes it.
RectTransform& AddRect(SceneObject& object, const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& position,
                       const Vec2& size) {
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

class SceneRendererTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // The settings are reached through a static accessor, so they are reset before and after each
    // test to keep fog or sky from leaking into the next.
    RenderSettings::Reset();
    Screen::SetSize(kWidth, kHeight);
    // Gives the view the game's meshes and looks; the mesh names used in these tests resolve
    // through it.
    game::GameLook::Install(view_);
  }
  void TearDown() override { RenderSettings::Reset(); }

  // Returns a reference to the fixture's own frame, not a copy. A test that compares two moments
  // has to copy what it needs before filling again.
  const RenderFrame& Fill() {
    view_.Fill(ActiveScene(), kWidth, kHeight, frame_);
    return frame_;
  }
  // Looks for the translation column of the world matrix within 0.0001 units and returns the first
  // match in the last filled frame, or null. Tests therefore place objects at distinct spots, even
  // if only 0.01 apart.
  const MeshInstance* InstanceAt(const Vec3& position) const {
    for (const MeshInstance& instance : frame_.meshes) {
      if (glm::length(Vec3(instance.world[3]) - position) < 1e-4f) return &instance;
    }
    return nullptr;
  }

  SceneRenderer view_;
  RenderFrame frame_;
};

TEST_F(SceneRendererTest, TheViewIsTheMainCamerasAndProjectsAsTheCameraDoes) {
  Camera* camera = nullptr;
  LoadScene([&](Scene& scene) {
    // Created first and left without a tag, so a view that simply took the first camera would fail
    // here.
    scene.CreateObject("other camera").AddComponent<Camera>();
    SceneObject& object = scene.CreateObject("main");
    object.SetTag("MainCamera");
    object.GetTransform().SetPositionAndRotation(Vec3(2.0f, 9.0f, -7.0f), math::FromEulerDegrees(Vec3(50.0f, 20.0f, 0.0f)));
    camera = &object.AddComponent<Camera>();
    camera->fieldOfView = 42.0f;
    camera->nearClip = 0.5f;
    camera->farClip = 200.0f;
    camera->backgroundColor = kBackground;
  });
  const CameraView& view = Fill().camera;
  EXPECT_TRUE(view_.Stats().camera);
  EXPECT_FLOAT_EQ(view.verticalFovDegrees, 42.0f);
  EXPECT_FLOAT_EQ(view.nearPlane, 0.5f);
  EXPECT_FLOAT_EQ(view.farPlane, 200.0f);
  EXPECT_EQ(view.background, kBackground);

  // The renderer's matrices and the camera component must put every point on the same pixel,
  // or picking and on-screen placement would disagree with the picture.
  const CameraMatrices matrices(view, kWidth, kHeight);
  for (const Vec3& point : {Vec3(0.0f), Vec3(3.0f, 0.0f, 2.0f), Vec3(-2.0f, 1.0f, 4.0f), Vec3(5.0f, -0.3f, -1.0f)}) {
    // The expected point comes from the camera component and the actual one from the frame's
    // matrices, so the two calculations check each other.
    const Vec3 expected = camera->WorldToScreenPoint(point);
    const Vec3 actual = matrices.WorldToScreenPoint(point);
    EXPECT_NEAR(actual.x, expected.x, 0.05f) << point.x << "," << point.y << "," << point.z;
    EXPECT_NEAR(actual.y, expected.y, 0.05f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
  }
  const Mat4 expectedView = camera->ViewMatrix();
  for (int column = 0; column < 4; ++column) {
    // Matrices are indexed by column first and then by row.
    for (int row = 0; row < 4; ++row) EXPECT_NEAR(matrices.View()[column][row], expectedView[column][row], 1e-4f);
  }
}

TEST_F(SceneRendererTest, ClearModeFollowsTheCameraAndNeedsASkyMaterialForTheSky) {
  struct Case {
    Camera::ClearMode flags;
    const char* skybox;
    ClearMode expected;
  };
  const Case cases[] = {
      {Camera::ClearMode::Skybox, "DefaultSky", ClearMode::Sky},
      {Camera::ClearMode::Skybox, "", ClearMode::SolidColor},
      {Camera::ClearMode::SolidColor, "DefaultSky", ClearMode::SolidColor},
  };
  Camera* camera = nullptr;
  LoadScene([&](Scene& scene) { camera = &AddTopDownCamera(scene); });
  // One scene serves all cases, because each Fill reads the camera and the settings anew.
  for (const Case& c : cases) {
    camera->clearFlags = c.flags;
    RenderSettings::Current().skybox = c.skybox;
    EXPECT_EQ(Fill().camera.clearMode, c.expected) << "skybox '" << c.skybox << "'";
  }
}

TEST_F(SceneRendererTest, WithoutACameraTheDefaultViewIsUsedAndSaid) {
  LoadScene([](Scene& scene) { AddMesh(scene, "tile", "HexTile", Vec3(0.0f)); });
  // The frame falls back to a default-built view; the mesh is still collected, and only the
  // statistics tell that no camera was found.
  EXPECT_EQ(Fill().camera.position, CameraView{}.position);
  EXPECT_FALSE(view_.Stats().camera);
  EXPECT_EQ(view_.Stats().meshes, 1);
}

TEST_F(SceneRendererTest, SceneSettingsGiveFogAmbientAndTheFirstDirectionalLight) {
  LoadScene([](Scene& scene) {
    AddTopDownCamera(scene);
    // The point light is created before the sun, so taking the first light of any type would give
    // the wrong one.
    Light& point = scene.CreateObject("lamp").AddComponent<Light>();
    point.type = Light::Type::Point;
    SceneObject& sunObject = scene.CreateObject("sun");
    sunObject.GetTransform().SetRotation(math::LookRotation(Vec3(1.0f, -1.0f, 0.0f)));
    // No type is set here: a new light is directional by default.
    Light& sun = sunObject.AddComponent<Light>();
    sun.color = kRed;
    sun.intensity = 0.4f;
    SceneObject& inactive = scene.CreateObject("inactive sun");
    inactive.AddComponent<Light>();
    inactive.SetActive(false);
  });
  RenderSettings& settings = RenderSettings::Current();
  settings.fog = true;
  settings.fogColor = kBlue;
  settings.fogDensity = 0.05f;
  settings.ambientMode = RenderSettings::AmbientMode::Flat;
  settings.ambientLight = kRed;
  settings.ambientIntensity = 0.6f;

  const RenderFrame& frame = Fill();
  EXPECT_TRUE(frame.fog.enabled);
  EXPECT_EQ(frame.fog.color, kBlue);
  EXPECT_FLOAT_EQ(frame.fog.density, 0.05f);
  EXPECT_EQ(frame.ambient.color, kRed);
  EXPECT_FLOAT_EQ(frame.ambient.intensity, 0.6f);
  // Both directions are normalised, so the check is on the angle only and the frame may keep a
  // direction of any length.
  EXPECT_NEAR(glm::dot(glm::normalize(frame.sun.direction), glm::normalize(Vec3(1.0f, -1.0f, 0.0f))), 1.0f, 1e-4f);
  EXPECT_EQ(frame.sun.color, kRed);
  EXPECT_FLOAT_EQ(frame.sun.intensity, 0.4f);

  // Sky ambient comes from the sky colours; the flat colour is then not used.
  settings.ambientMode = RenderSettings::AmbientMode::Skybox;
  EXPECT_NE(Fill().ambient.color, kRed);
}

TEST_F(SceneRendererTest, RenderersBecomeInstancesWithTheirMaterialsAndMissingSlotsGetTheMeshLook) {
  LoadScene([](Scene& scene) {
    AddTopDownCamera(scene);
    auto shiny = MakeMaterial(kRed);
    // Set here by its text name and read back below through the kGlossiness constant, so the two
    // must stand for the same property.
    shiny->SetFloat("_Glossiness", 0.75f);
    AddMesh(scene, "tile", "HexTile", Vec3(1.0f, 0.0f, 0.0f), {shiny});
    AddMesh(scene, "grass", "GrassTufts", Vec3(2.0f, 0.0f, 0.0f),
            {MakeMaterial(kRed), MakeMaterial(kBlue), MakeMaterial(kRed)});
    // The body has three slots but gets a two-entry list whose second entry is empty, which covers
    // both ways a slot can lack a material.
    AddMesh(scene, "body", "CharacterBody", Vec3(3.0f, 0.0f, 0.0f), {MakeMaterial(kBlue), AssetRef<MaterialAsset>()});
  });
  const RenderFrame& frame = Fill();
  ASSERT_EQ(frame.meshes.size(), 3u);

  const MeshInstance* tile = InstanceAt(Vec3(1.0f, 0.0f, 0.0f));
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->mesh, game::ToMeshId(game::GameMesh::HexTile));
  EXPECT_EQ(tile->materials[0].color, kRed);
  EXPECT_FLOAT_EQ(tile->materials[0].GetFloat(material_property::kGlossiness, 0.0f), 0.75f);

  const MeshInstance* grass = InstanceAt(Vec3(2.0f, 0.0f, 0.0f));
  ASSERT_NE(grass, nullptr);
  EXPECT_EQ(grass->mesh, game::ToMeshId(game::GameMesh::GrassTufts));
  EXPECT_EQ(grass->materials[1].color, kBlue);
  EXPECT_EQ(grass->materials[2].color, kRed);

  // An empty slot and a slot past the renderer's list both take the body's own head and details.
  const MeshInstance* body = InstanceAt(Vec3(3.0f, 0.0f, 0.0f));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->materials[0].color, kBlue);
  const MeshId bodyMesh = game::ToMeshId(game::GameMesh::CharacterBody);
  // The expected colours are read from the mesh library, so the test holds when the default look
  // of the body changes.
  EXPECT_EQ(body->materials[1].color, view_.Meshes().DefaultMaterial(bodyMesh, 1).color);
  EXPECT_EQ(body->materials[2].color, view_.Meshes().DefaultMaterial(bodyMesh, 2).color);
}

TEST_F(SceneRendererTest, HiddenDisabledInactiveUnnamedAndUnknownRenderersAreNotDrawn) {
  LoadScene([](Scene& scene) {
    AddTopDownCamera(scene);
    AddMesh(scene, "shown", "Box", Vec3(0.0f));
    // Each renderer stands at its own x, so one drawn by mistake could be told from the others.
    AddMesh(scene, "invisible wall", "Box", Vec3(1.0f, 0.0f, 0.0f)).GetComponent<MeshRenderer>()->visible = false;
    AddMesh(scene, "disabled", "Box", Vec3(2.0f, 0.0f, 0.0f)).GetComponent<MeshRenderer>()->SetEnabled(false);
    SceneObject& parent = scene.CreateObject("inactive parent");
    AddMesh(scene, "under inactive", "Box", Vec3(3.0f, 0.0f, 0.0f), {}, &parent.GetTransform());
    parent.SetActive(false);
    scene.CreateObject("no filter").AddComponent<MeshRenderer>();
    AddMesh(scene, "typo", "HexTyle", Vec3(4.0f, 0.0f, 0.0f));
    AddMesh(scene, "typo again", "HexTyle", Vec3(5.0f, 0.0f, 0.0f));
  });
  // Filled twice on purpose: the counts below must be those of one frame, while the error must be
  // logged only once over both.
  Fill();
  Fill();
  ASSERT_EQ(frame_.meshes.size(), 1u);
  EXPECT_NE(InstanceAt(Vec3(0.0f)), nullptr);
  EXPECT_EQ(view_.Stats().withoutFilter, 1);
  // Both misspelt renderers are counted, although they share one log line.
  EXPECT_EQ(view_.Stats().unknownMeshes, 2);
  // One line per unknown name, however many renderers and frames show it.
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_NE(log_.Errors()[0].find("HexTyle"), std::string::npos);
}

TEST_F(SceneRendererTest, AnEnabledHighlightOutlinesItsObjectAndWhatHangsBelowIt) {
  HighlightEffect* highlight = nullptr;
  LoadScene([&](Scene& scene) {
    AddTopDownCamera(scene);
    SceneObject& tile = AddMesh(scene, "tile", "HexTile", Vec3(0.0f));
    highlight = &tile.AddComponent<HighlightEffect>();
    highlight->outlineColor = kRed;
    highlight->width = 0.08f;
    // The grass is a child of the tile and sits 0.01 above it, just enough for InstanceAt to tell
    // the two apart.
    AddMesh(scene, "grass", "GrassTufts", Vec3(0.0f, 0.01f, 0.0f), {}, &tile.GetTransform());
    // Has the component but switched off, so its mere presence must not cause an outline.
    AddMesh(scene, "neighbour", "HexTile", Vec3(1.0f, 0.0f, 0.0f)).AddComponent<HighlightEffect>().SetEnabled(false);
  });
  Fill();
  EXPECT_TRUE(InstanceAt(Vec3(0.0f))->outline);
  EXPECT_TRUE(InstanceAt(Vec3(0.0f, 0.01f, 0.0f))->outline);
  EXPECT_FALSE(InstanceAt(Vec3(1.0f, 0.0f, 0.0f))->outline);
  // The tile and the grass below it; the neighbour does not count.
  EXPECT_EQ(view_.Stats().outlined, 2);
  EXPECT_EQ(frame_.outline.color, kRed);
  // Just switched on, the outline starts thinner and reaches its width shortly after.
  EXPECT_LT(frame_.outline.width, 0.08f);
  // Half a second is enough for the width to finish growing, after which it equals the set value.
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(Fill().outline.width, 0.08f);

  highlight->SetEnabled(false);
  Fill();
  EXPECT_EQ(view_.Stats().outlined, 0);
}

TEST_F(SceneRendererTest, BurstsCarryTheirColourAndAgeUntilTheirLifetimeEnds) {
  ParticleEffect* burst = nullptr;
  LoadScene([&](Scene& scene) {
    AddTopDownCamera(scene);
    SceneObject& object = scene.CreateObject("burst");
    object.GetTransform().SetPosition(Vec3(1.0f, 0.5f, 2.0f));
    burst = &object.AddComponent<ParticleEffect>();
    burst->startColor = kBlue;
    burst->lifetime = 1.2f;
  });
  // Thirty frames come to an age of 0.5 seconds, so the fixture steps at 60 frames per second.
  StepFrames(30);
  const RenderFrame& frame = Fill();
  ASSERT_EQ(frame.particles.size(), 1u);
  // Copied, because the next Fill rewrites the frame that a reference would point into.
  const ParticleBurst first = frame.particles[0];
  EXPECT_EQ(first.startColor, kBlue);
  EXPECT_EQ(first.position, Vec3(1.0f, 0.5f, 2.0f));
  EXPECT_NEAR(first.age, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(first.lifetime, 1.2f);
  // The seed stays with the burst, so its particles do not jump between frames.
  StepFrames(1);
  EXPECT_EQ(Fill().particles[0].seed, first.seed);
  // The age is now about 0.5 + 1/60 + 1.0 = 1.52 seconds, past the lifetime of 1.2, so the burst
  // is left out of the frame.
  StepSeconds(1.0f);
  EXPECT_TRUE(Fill().particles.empty());
}

// The renderer casts no rays for shadows: each lies on the ground height the game keeps on it,
// or on the sea where there is none.
TEST_F(SceneRendererTest, ShadowsFallOnTheirStoredGroundOrTheSeaDarkerAndSmallerNearer) {
  std::vector<SceneObject*> casters;
  LoadScene([&](Scene& scene) {
    AddTopDownCamera(scene);
    SceneObject& sea = scene.CreateObject("sea");
    sea.GetTransform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    sea.AddComponent<SeaSurface>();
    // Heights above the ground at 0; the last two are off the board, over the sea.
    const Vec3 places[] = {{0, 0, 0}, {1, 2, 0}, {2, 4, 0}, {3, 9, 0}, {20, 1.5f, 0}, {22, -1, 0}};
    for (const Vec3& place : places) {
      SceneObject& caster = scene.CreateObject("caster");
      caster.GetTransform().SetPosition(place);
      BlobShadow& shadow = caster.AddComponent<BlobShadow>();
      shadow.radius = 0.5f;
      shadow.darkness = 0.6f;
      shadow.fadeHeight = 6.0f;
      // Only the casters over the board are told a ground height; the two at x = 20 and 22 keep
      // the default and so fall back to the sea level.
      if (place.x < 10.0f) shadow.groundHeight = 0.0f;
      casters.push_back(&caster);
    }
  });
  StepFrames(1);
  const RenderFrame& frame = Fill();
  ASSERT_TRUE(frame.sea.enabled);
  EXPECT_FLOAT_EQ(frame.sea.level, -0.5f);
  // The one at 9 is above its fade height, the one below the sea casts none.
  ASSERT_EQ(frame.shadows.size(), 4u);
  const GroundShadow& touching = frame.shadows[0];
  const GroundShadow& low = frame.shadows[1];
  const GroundShadow& high = frame.shadows[2];
  // The tolerance leaves room for a small lift off the ground.
  EXPECT_NEAR(touching.center.y, 0.0f, 0.05f);
  EXPECT_NEAR(touching.darkness, 0.6f, 1e-4f);
  EXPECT_GT(touching.darkness, low.darkness);
  EXPECT_GT(low.darkness, high.darkness);
  // A shadow widens as its caster rises while its darkness fades, so the two series run in
  // opposite directions.
  EXPECT_LT(touching.radius, low.radius);
  EXPECT_LT(low.radius, high.radius);
  EXPECT_FLOAT_EQ(low.center.x, 1.0f);
  EXPECT_NEAR(frame.shadows[3].center.y, -0.5f, 0.2f) << "over open water it lies on the sea";
  // The caster at 1.5 is 2 above the sea at -0.5, so a third of the darkness is lost over the fade
  // height of 6: 0.6 * (1 - 2/6) = 0.4.
  EXPECT_NEAR(frame.shadows[3].darkness, 0.6f * (1.0f - 2.0f / 6.0f), 1e-3f);
}

// The renderer casts no rays for beams: each falls to the landing height its owner keeps on it,
// never above its nozzle and at most the effect's longest fall.
TEST_F(SceneRendererTest, BeamsFallToTheLandingHeightTheirOwnerKeepsOnThem) {
  WaterBeamEffect* stream = nullptr;
  WaterBeamEffect* spray = nullptr;
  WaterBeamEffect* above = nullptr;
  LoadScene([&](Scene& scene) {
    AddTopDownCamera(scene);
    SceneObject& beam = scene.CreateObject("beam");
    beam.GetTransform().SetPosition(Vec3(0.0f, 4.5f, 0.0f));
    stream = &beam.AddComponent<WaterBeamEffect>();
    stream->width = 0.2f;
    // The spray is a child of the beam without an offset of its own, so both start at the same
    // nozzle.
    SceneObject& sprayObject = scene.CreateObject("spray", &beam.GetTransform());
    spray = &sprayObject.AddComponent<WaterBeamEffect>();
    spray->kind = WaterBeamEffect::Kind::Spray;
    // Nobody says where this one lands.
    SceneObject& lost = scene.CreateObject("lost beam");
    lost.GetTransform().SetPosition(Vec3(50.0f, 2.0f, 0.0f));
    lost.AddComponent<WaterBeamEffect>();
    SceneObject& high = scene.CreateObject("beam under its landing");
    high.GetTransform().SetPosition(Vec3(-5.0f, 1.0f, 0.0f));
    above = &high.AddComponent<WaterBeamEffect>();
  });
  stream->landingHeight = 0.5f;
  spray->landingHeight = 0.5f;
  above->landingHeight = 3.0f;
  StepFrames(1);
  const RenderFrame& frame = Fill();
  // The beams are in order of creation: stream, spray, the one without a landing height, and the
  // one below its landing.
  ASSERT_EQ(frame.beams.size(), 4u);
  EXPECT_EQ(frame.beams[0].nozzle, Vec3(0.0f, 4.5f, 0.0f));
  EXPECT_EQ(frame.beams[0].groundHeight, 0.5f);
  // The component stores a width and the frame a radius, so 0.2 becomes 0.1.
  EXPECT_FLOAT_EQ(frame.beams[0].radius, 0.1f);
  EXPECT_GT(frame.beams[1].radius, frame.beams[0].radius);
  EXPECT_LT(frame.beams[1].color.a, frame.beams[0].color.a);
  // With no landing height set, the beam falls its full length from the nozzle at y = 2.
  EXPECT_EQ(frame.beams[2].groundHeight, 2.0f - WaterBeamEffect::kMaxLength);
  // A landing height of 3 above a nozzle at 1 is cut to 1, which leaves a beam of no length rather
  // than one pointing up.
  EXPECT_EQ(frame.beams[3].groundHeight, 1.0f) << "never above the nozzle";

  stream->StartFadeOut();
  StepSeconds(0.5f);
  // The fade reaches about half after half a second; the tolerance allows for stepping in whole
  // frames.
  EXPECT_NEAR(Fill().beams[0].fade, 0.5f, 0.05f);
}

TEST_F(SceneRendererTest, FogPlanesComeFromTheirMeshNameOrTheirIntersectionMaterial) {
  LoadScene([](Scene& scene) {
    AddTopDownCamera(scene);
    SceneObject& named = AddMesh(scene, "named plane", "FogPlane", Vec3(100.0f, -1.0f, 0.0f), {MakeMaterial(kBlue)});
    named.GetTransform().SetLocalScale(Vec3(2.0f, 1.0f, 3.0f));
    auto fog = MakeMaterial(Color{0.6f, 0.7f, 0.8f, 0.9f});
    // This property is what turns an ordinary quad into a fog plane, and its value becomes the
    // plane's intersection threshold.
    fog->SetFloat("_IntersectionThresholdMax", 1.5f);
    SceneObject& quad = AddMesh(scene, "quad plane", "Quad", Vec3(0.0f, -2.0f, 0.0f), {fog});
    quad.GetTransform().SetLocalScale(Vec3(50.0f, 1.0f, 40.0f));
  });
  const RenderFrame& frame = Fill();
  // Fog planes leave the mesh list altogether, so they are not drawn a second time as solid
  // surfaces.
  EXPECT_TRUE(frame.meshes.empty());
  ASSERT_EQ(frame.fogPlanes.size(), 2u);
  EXPECT_EQ(frame.fogPlanes[0].center, Vec3(100.0f, -1.0f, 0.0f));
  EXPECT_EQ(frame.fogPlanes[0].color, kBlue);
  // The plane's size is two-dimensional: x is scaled by the object's x and y by its z, here 2 and
  // 3 times the default.
  EXPECT_EQ(frame.fogPlanes[0].size, VerticalFogPlane{}.size * Vec2(2.0f, 3.0f));
  // A quad counts as one unit wide, so its size is its scale in x and z.
  EXPECT_EQ(frame.fogPlanes[1].size, Vec2(50.0f, 40.0f));
  EXPECT_FLOAT_EQ(frame.fogPlanes[1].intersectionThreshold, 1.5f);
  EXPECT_FLOAT_EQ(frame.fogPlanes[1].color.a, 0.9f);
}

TEST_F(SceneRendererTest, TheVolumesSaturationBecomesTheFramesColourFactor) {
  struct Case {
    float saturation;
    float factor;
  };
  // The factor is 1 + saturation / 100, held at 0 from below: -50 gives 0.5 and 100 gives 2, while
  // -150 would give -0.5 and is raised to 0.
  for (const Case& c : {Case{0.0f, 1.0f}, Case{-100.0f, 0.0f}, Case{-50.0f, 0.5f}, Case{100.0f, 2.0f}, Case{-150.0f, 0.0f}}) {
    EXPECT_FLOAT_EQ(SceneRenderer::SaturationFactor(c.saturation), c.factor) << c.saturation;
  }
  PostProcessVolume* volume = nullptr;
  LoadScene([&](Scene& scene) {
    AddTopDownCamera(scene);
    volume = &scene.CreateObject("volume").AddComponent<PostProcessVolume>();
    volume->saturation = -100.0f;
  });
  EXPECT_FLOAT_EQ(Fill().post.saturation, 0.0f);
  // The stored value is still -100; with the flag off it is ignored and the neutral factor 1 is
  // used.
  volume->hasColorSaturation = false;
  EXPECT_FLOAT_EQ(Fill().post.saturation, 1.0f);
}

TEST_F(SceneRendererTest, CharacterPosesMoveTheModelAndEverythingOnItButNothingElse) {
  AnimationController* controller = nullptr;
  LoadScene([&](Scene& scene) {
    AddTopDownCamera(scene);
    SceneObject& root = scene.CreateObject("character");
    root.GetTransform().SetPosition(Vec3(2.0f, 0.0f, 1.0f));
    SceneObject& model = AddMesh(scene, "model", "CharacterBody", Vec3(0.0f), {}, &root.GetTransform());
    controller = &AddController(model);
    AddMesh(scene, "tank", "WaterTank", Vec3(0.0f, 0.42f, -0.3f), {}, &model.GetTransform());
    AddMesh(scene, "tile", "HexTile", Vec3(0.0f));
  });
  // Takes a point 1.2 above the model's origin through the body's world matrix. It relies on the
  // body being the first mesh in the frame, and it reads the last filled frame, so Fill has to
  // come first.
  const auto headOf = [&]() {
    const MeshInstance& body = frame_.meshes[0];
    return Vec3(body.world * Vec4(0.0f, 1.2f, 0.0f, 1.0f));
  };
  // Standing still on the ground: no pose at all.
  Fill();
  EXPECT_EQ(view_.Stats().posed, 0);
  // The character stands at (2, 0, 1), so an unposed head is exactly 1.2 above that.
  EXPECT_EQ(headOf(), Vec3(2.0f, 1.2f, 1.0f));

  // Hovering leans the model forward (+z) a little and takes its tank along.
  controller->SetBool("jet", true);
  Fill();
  // The body and the tank hanging from it; the tile is not counted.
  EXPECT_EQ(view_.Stats().posed, 2);
  EXPECT_GT(headOf().z, 1.05f);
  EXPECT_GT(headOf().y, 1.0f);
  // The tile is found at the very spot it was given, so the pose did not spread to objects outside
  // the character.
  EXPECT_EQ(InstanceAt(Vec3(0.0f))->mesh, game::ToMeshId(game::GameMesh::HexTile));

  // The fall lays it on its face, whatever else the controller says.
  controller->SetTrigger("fall");
  StepSeconds(1.0f);
  Fill();
  // Jet is still set, so the fall has to win over hovering. Lying flat, the head point has come
  // down from 1.2 and moved forward from z = 1 to beyond 2.
  EXPECT_LT(headOf().y, 0.3f);
  EXPECT_GT(headOf().z, 2.0f);
}

TEST(CharacterPoseTest, WalkingSwaysWithinAModestRangeAndMoreWhenFaster) {
  // Samples two seconds of walking in steps of 0.01. The up vector has w = 0, so only the rotation
  // acts on it, and the size of its x component is the sine of the sideways tilt.
  const auto maxRoll = [](float speed) {
    float largest = 0.0f;
    for (int i = 0; i < 200; ++i) {
      game::PoseParameters parameters;
      parameters.walkSpeed = speed;
      parameters.timeSeconds = static_cast<float>(i) * 0.01f;
      const Vec3 up = Vec3(game::CharacterPose::Compute(parameters) * Vec4(math::kUp, 0.0f));
      largest = std::max(largest, std::fabs(up.x));
    }
    return largest;
  };
  EXPECT_EQ(maxRoll(0.0f), 0.0f);
  EXPECT_GT(maxRoll(4.0f), maxRoll(1.0f));
  // Ten times the speed used above must still tilt by less than 10 degrees, so the sway has an
  // upper limit.
  EXPECT_LT(maxRoll(40.0f), std::sin(10.0f * kDegToRad));
}

// UI: a canvas, a panel at 0.5 holding a panel at 0.5 with an image, a label, shapes.
class SceneRendererUiTest : public SceneRendererTest {
 protected:
  // Builds three elements that must show (image, label, ring) and two that must not, one inactive
  // and one under a panel with alpha 0. The label hangs below both half-opaque panels, and the
  // ring sits directly on the canvas.
  void BuildHud(Scene& scene) {
    AddTopDownCamera(scene);
    CanvasParts parts = AddCanvas(scene);
    SceneObject& outer = scene.CreateObject("outer", &parts.root->GetTransform());
    AddRect(outer, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
    outer.AddComponent<Panel>().alpha = 0.5f;
    SceneObject& inner = scene.CreateObject("inner", &outer.GetTransform());
    // Anchored to the top-left corner with y pointing up, so -200 is 200 units below the top edge.
    // The pivot is the centre, so the offset places the middle of the rect.
    inner_ = &AddRect(inner, Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(100.0f, -200.0f), Vec2(300.0f, 120.0f));
    inner.AddComponent<Panel>().alpha = 0.5f;
    inner.AddComponent<Image>().color = kRed;
    SceneObject& text = scene.CreateObject("text", &inner.GetTransform());
    // Stretched over its parent and narrowed by 20, so the text area is 280 wide.
    AddRect(text, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(-20.0f, 0.0f));
    Label& label = text.AddComponent<Label>();
    label.text = "1 - 12.5% Mia";
    label.fontSize = 40.0f;
    label.alignment = Label::Alignment::Left;
    SceneObject& ring = scene.CreateObject("ring", &parts.root->GetTransform());
    AddRect(ring, Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, 400.0f), Vec2(300.0f, 200.0f));
    ring.AddComponent<Image>().sprite = "Ring";
    SceneObject& hidden = scene.CreateObject("hidden", &parts.root->GetTransform());
    AddRect(hidden, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
    hidden.AddComponent<Image>();
    hidden.SetActive(false);
    SceneObject& faded = scene.CreateObject("faded out", &parts.root->GetTransform());
    AddRect(faded, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
    faded.AddComponent<Panel>().alpha = 0.0f;
    faded.AddComponent<Image>();
  }

  // Set by BuildHud, so it is null until the scene has been loaded.
  RectTransform* inner_ = nullptr;
};

TEST_F(SceneRendererUiTest, ElementsLandWhereTheirRectsSayWithPanelAlphasMultiplied) {
  LoadScene([this](Scene& scene) { BuildHud(scene); });
  const RenderFrame& frame = Fill();
  const UiDrawList& ui = frame.ui;
  ASSERT_EQ(ui.Items().size(), 3u) << "image, label and ring; the hidden and the faded-out image are skipped";
  EXPECT_EQ(view_.Stats().uiItems, 3);

  const float scale = ui.Scale();
  EXPECT_NEAR(scale, UiDrawList::ScaleForScreen(kWidth, kHeight), 1e-5f);
  // The draw list works in canvas units, which are pixels divided by the scale.
  const Vec2 canvasSize = Vec2(kWidth, kHeight) / scale;

  const UiItem& image = ui.Items()[0];
  EXPECT_EQ(image.kind, UiItemKind::Rect);
  // Two nested panels of 0.5 multiply to 0.25 on the opaque red.
  EXPECT_FLOAT_EQ(image.color.a, 0.25f);
  // The engine's rect (origin bottom left) flipped into the list's top-left space.
  const Rect expected = inner_->CanvasRect();
  EXPECT_NEAR(image.position.x, expected.min.x, 1e-3f);
  // The list counts y downwards from the top, so the rect's upper edge, min.y + size.y, becomes
  // its start.
  EXPECT_NEAR(image.position.y, canvasSize.y - expected.min.y - expected.size.y, 1e-3f);
  // The centre at 100 minus half the width of 300 gives -50: a rect may begin left of the screen
  // and is not cut.
  EXPECT_NEAR(image.position.x, 100.0f - 150.0f, 1e-3f);
  EXPECT_NEAR(image.position.y, 200.0f - 60.0f, 1e-3f);
  EXPECT_EQ(image.size, Vec2(300.0f, 120.0f));

  const UiItem& label = ui.Items()[1];
  EXPECT_EQ(label.kind, UiItemKind::Text);
  EXPECT_EQ(ui.TextOf(label), "1 - 12.5% Mia");
  EXPECT_EQ(label.align, TextAlign::Left);
  EXPECT_FLOAT_EQ(label.fontSize, 40.0f);
  // The label has no panel itself; it takes the product of those above it.
  EXPECT_FLOAT_EQ(label.color.a, 0.25f);
  EXPECT_EQ(label.size, Vec2(280.0f, 120.0f));

  const UiItem& ring = ui.Items()[2];
  EXPECT_EQ(ring.kind, UiItemKind::Ring);
  // A ring's position is its centre, where a rect's is its top-left corner.
  EXPECT_NEAR(ring.position.x, canvasSize.x * 0.5f, 1e-3f);
  EXPECT_NEAR(ring.position.y, canvasSize.y - 400.0f, 1e-3f);
  // The radius is half the shorter side: 300 by 200 gives 100.
  EXPECT_FLOAT_EQ(ring.size.x, 100.0f);
  EXPECT_GT(ring.strokeWidth, 0.0f);
}

TEST_F(SceneRendererUiTest, CanvasesPaintInSortingOrderAndANestedCanvasOnlyOnce) {
  LoadScene([](Scene& scene) {
    const auto fullImage = [&](SceneObject& parent, const Color& color) {
      SceneObject& object = scene.CreateObject("image", &parent.GetTransform());
      AddRect(object, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
      object.AddComponent<Image>().color = color;
      return &object;
    };
    CanvasParts top = AddCanvas(scene, "top");
    // This canvas is created first but sorts higher, so it must be painted last; creation order
    // alone would put it underneath.
    top.canvas->sortingOrder = 5;
    fullImage(*top.root, kRed);
    CanvasParts bottom = AddCanvas(scene, "bottom");
    SceneObject* holder = fullImage(*bottom.root, kBlue);
    holder->AddComponent<Canvas>();  // a nested canvas is part of its outer one
    SceneObject& disc = scene.CreateObject("disc", &holder->GetTransform());
    AddRect(disc, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(80.0f, 60.0f));
    disc.AddComponent<Image>().sprite = "Circle";
  });
  const auto items = Fill().ui.Items();
  ASSERT_EQ(items.size(), 3u);
  // Three canvases exist, but the nested one is not counted and its disc is painted once, as part
  // of the outer canvas.
  EXPECT_EQ(view_.Stats().canvases, 2);
  EXPECT_EQ(items[0].color, kBlue);
  EXPECT_EQ(items[1].kind, UiItemKind::Ring);
  // Half the shorter side of 80 by 60.
  EXPECT_FLOAT_EQ(items[1].size.x, 30.0f);
  // A filled circle is a ring without a stroke, which tells it from the Ring sprite with its
  // positive stroke width.
  EXPECT_FLOAT_EQ(items[1].strokeWidth, 0.0f);
  EXPECT_EQ(items[2].color, kRed);
}

// The whole path on a GL context: a small board seen from above.
class SceneRendererGlTest : public SceneRendererTest {
 protected:
  // Members are destroyed in reverse order, so the target and the renderer go before the context
  // they were made with. Keep the context first.
  struct Gl {
    std::unique_ptr<EglOffscreenContext> context;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<GlFramebuffer> target;
    std::string failure;
  };
  // Built on first use and then shared, so the context and the mesh upload are paid for once per
  // run. An error is kept as text, so a machine that cannot create a context skips these tests
  // instead of failing them.
  static Gl& Shared() {
    static Gl gl = [] {
      Gl made;
      try {
        // The context comes first because the renderer and the framebuffer create GL objects,
        // which need a current context.
        made.context = std::make_unique<EglOffscreenContext>();
        made.renderer = std::make_unique<GlRenderer>();
        MeshLibrary meshes;
        game::GameMeshes::Register(meshes);
        // Uploading keeps the library's ids, so they match the mesh ids in the frames only while
        // this registration agrees with the one behind the view. The local library is no longer
        // needed afterwards.
        meshes.UploadTo(*made.renderer);
        made.target = std::make_unique<GlFramebuffer>(kWidth, kHeight);
      } catch (const std::exception& error) {
        made.failure = error.what();
      }
      return made;
    }();
    return gl;
  }

  void SetUp() override {
    SceneRendererTest::SetUp();
    // The skip macro returns from SetUp, so the line below runs only when there is a context.
    if (!Shared().context) GTEST_SKIP() << "no offscreen GL context: " << Shared().failure;
    Shared().context->MakeCurrent();
  }

  // Fills the frame, renders it to the shared target and reads the pixels back. If the environment
  // variable names a folder, the picture is also written there under the test's name, to be looked
  // at by eye.
  RgbaImage Draw() {
    Gl& gl = Shared();
    gl.renderer->Render(Fill(), gl.target->Target());
    RgbaImage image = gl.target->ReadPixels();
    if (const char* folder = std::getenv("HEXGROVE_RENDER_TEST_OUT")) {
      PngFile::Write(std::string(folder) + "/scene_view_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                     image);
    }
    return image;
  }

  std::array<uint8_t, 4> PixelOf(const RgbaImage& image, const Vec3& world) const {
    // Uses the camera of the last filled frame, so Draw has to run before any lookup.
    const Vec3 screen = CameraMatrices(frame_.camera, kWidth, kHeight).WorldToScreenPoint(world);
    // Screen y counts from the bottom and image rows from the top: y = 0 is row 319. A point
    // outside the view is not checked for here.
    return image.Pixel(static_cast<int>(screen.x), kHeight - 1 - static_cast<int>(screen.y));
  }
};

// One channel must be bright and more than twice each of the others, which leaves room for
// lighting to change the shade. The bytes are promoted to int, so doubling cannot overflow.
bool Reddish(const std::array<uint8_t, 4>& p) { return p[0] > 120 && p[0] > p[1] * 2 && p[0] > p[2] * 2; }
bool Bluish(const std::array<uint8_t, 4>& p) { return p[2] > 120 && p[2] > p[0] * 2 && p[2] > p[1] * 2; }

TEST_F(SceneRendererGlTest, AnOffscreenFrameShowsTheTileColoursTheCharacterAndTheHud) {
  RectTransform* dimmed = nullptr;
  RectTransform* labelPlate = nullptr;
  LoadScene([&](Scene& scene) {
    AddTopDownCamera(scene);
    for (int z = 0; z < 3; ++z) {
      for (int x = 0; x < 4; ++x) {
        // Odd rows move half a tile to the left, so the middle row has its centres at x = -2, -1,
        // 0 and 1 with z = -2. The two tile pixels checked below are centres of that row, one red
        // and one blue.
        const Vec3 position(static_cast<float>(x) - 1.5f - (z % 2 ? 0.5f : 0.0f), 0.0f,
                            (static_cast<float>(z) - 1.0f) * game::kRowPitch - 2.0f);
        AddMesh(scene, "tile", "HexTile", position, {MakeMaterial(position.x < 0.0f ? kRed : kBlue)});
      }
    }
    const auto green = MakeMaterial(Color{0.1f, 0.85f, 0.15f, 1.0f});
    // All three slots of the body are green, so the checked pixel is green whichever part of the
    // body it hits.
    AddController(AddMesh(scene, "character", "CharacterBody", Vec3(0.0f, 0.0f, 0.5f), {green, green, green}));

    CanvasParts hud = AddCanvas(scene);
    // A black plate in a panel at half opacity, over the background in the top-left corner.
    SceneObject& panel = scene.CreateObject("panel", &hud.root->GetTransform());
    dimmed = &AddRect(panel, Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(60.0f, -60.0f), Vec2(360.0f, 240.0f));
    // With the pivot in the rect's own top-left corner, the offset of (60, -60) places that corner
    // rather than the centre.
    dimmed->pivot = Vec2(0.0f, 1.0f);
    panel.AddComponent<Panel>().alpha = 0.5f;
    panel.AddComponent<Image>().color = Color::Black();
    // A white label on a dark plate in the top-right corner.
    SceneObject& plate = scene.CreateObject("plate", &hud.root->GetTransform());
    labelPlate = &AddRect(plate, Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(-60.0f, -60.0f), Vec2(420.0f, 240.0f));
    labelPlate->pivot = Vec2(1.0f, 1.0f);
    plate.AddComponent<Image>().color = Color{0.1f, 0.1f, 0.15f, 1.0f};
    SceneObject& text = scene.CreateObject("label", &plate.GetTransform());
    AddRect(text, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
    Label& label = text.AddComponent<Label>();
    label.text = "HEX";
    label.fontSize = 180.0f;
  });
  const RgbaImage image = Draw();
  EXPECT_EQ(Shared().renderer->GlErrorCount(), 0);

  EXPECT_TRUE(Reddish(PixelOf(image, Vec3(-1.0f, 0.0f, -2.0f))));
  EXPECT_TRUE(Bluish(PixelOf(image, Vec3(1.0f, 0.0f, -2.0f))));
  const auto character = PixelOf(image, Vec3(0.0f, 1.0f, 0.5f));
  // Only a lead of 60 over the other channels is asked for, as lighting decides the exact shade.
  EXPECT_GT(character[1], character[0] + 60) << "the green character seen from above";
  EXPECT_GT(character[1], character[2] + 60);

  // Pixels of a canvas rect, from the engine's bottom-left canvas units.
  const float scale = frame_.ui.Scale();
  // Gives left, top, right and bottom in image pixels: canvas units times the scale, with y
  // flipped. Each side is drawn in by two pixels, so rounding and soft edges stay outside the
  // area.
  const auto pixelsOf = [&](const RectTransform& rect) {
    const Rect canvas = rect.CanvasRect();
    const int x0 = static_cast<int>(canvas.min.x * scale) + 2;
    const int x1 = static_cast<int>((canvas.min.x + canvas.size.x) * scale) - 2;
    const int y1 = kHeight - static_cast<int>(canvas.min.y * scale) - 2;
    const int y0 = kHeight - static_cast<int>((canvas.min.y + canvas.size.y) * scale) + 2;
    return std::array<int, 4>{x0, y0, x1, y1};
  };
  const auto [dx0, dy0, dx1, dy1] = pixelsOf(*dimmed);
  const auto inside = image.Pixel((dx0 + dx1) / 2, (dy0 + dy1) / 2);
  // Six pixels right of the inset edge is about four beyond the real one: bare background at the
  // same height.
  const auto outside = image.Pixel(dx1 + 6, (dy0 + dy1) / 2);
  EXPECT_NEAR(outside[0], 128, 6) << "background";
  // Black over the background at half opacity leaves about 64 of 128.
  EXPECT_NEAR(inside[0], outside[0] / 2, 6) << "black at half opacity halves the background";

  const auto [lx0, ly0, lx1, ly1] = pixelsOf(*labelPlate);
  int white = 0;
  int dark = 0;
  // Counts clearly white and clearly dark pixels; the smoothed edges of the letters fall in
  // between and count as neither.
  for (int y = ly0; y < ly1; ++y) {
    for (int x = lx0; x < lx1; ++x) {
      const auto p = image.Pixel(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++white;
      if (p[0] < 40 && p[1] < 40 && p[2] < 50) ++dark;
    }
  }
  // A low bar, so the test does not depend on the exact shape of the letters, only on some being
  // there.
  EXPECT_GT(white, 20) << "the label's letters";
  EXPECT_GT(dark, white) << "on its plate";
}

}  // namespace
}  // namespace platform
