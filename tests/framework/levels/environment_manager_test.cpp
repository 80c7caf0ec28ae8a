/*
 * Gives an EnvironmentManager a list of presets and checks what it writes to the global render
 * settings and the camera, and which objects it spawns as its own children. Tests fill
 * environments_ and call Build, which shares that same object with the manager, so later edits to
 * it are seen by the running manager. Loading is then triggered in one of three ways: at start, on
 * physics steps in test mode, or by calling LoadEnvironment directly. The render settings are
 * static and would leak between tests, so they are reset before and after each one.
 */
#include "framework/levels/environment_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/components/camera.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/render_settings.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_template.h"
#include "support/scene_fixture.h"

namespace framework {
namespace {

using platform::Color;
using platform::RenderSettings;
using platform::Vec3;
using Backgrounds = EnvironmentManager::Backgrounds;

// One named object, with a renderer drawing `material` when one is given.
class ObjectTemplate : public platform::SceneTemplate {
 public:
  explicit ObjectTemplate(std::string name,
                          std::shared_ptr<platform::MaterialAsset> material = nullptr)
      : name_(std::move(name)), material_(std::move(material)) {}
  // Without a material the object gets no renderer at all, which is enough for decorations that
  // are checked by name and position.
  platform::SceneObject& Build(platform::Scene& scene, platform::Transform* parent) const override {
    platform::SceneObject& object = scene.CreateObject(name_, parent);
    if (material_) {
      // The renderer receives the shared material itself, so a manager that changed it in place
      // would be caught by the check on planeMaterial_.
      object.AddComponent<platform::MeshRenderer>().materials.emplace_back(material_);
    }
    return object;
  }

 private:
  std::string name_;
  std::shared_ptr<platform::MaterialAsset> material_;
};

platform::TemplateRef TemplateOf(std::shared_ptr<platform::SceneTemplate> source) {
  return platform::TemplateRef(std::move(source));
}

void ExpectColor(const Color& actual, const Color& expected) {
  EXPECT_EQ(actual, expected) << actual.r << ", " << actual.g << ", " << actual.b;
}

// The four colours all differ, so a value that ends up in the wrong setting cannot pass by chance.
constexpr Color kFogColor{0.1f, 0.2f, 0.3f, 1.0f};
constexpr Color kCameraColor{0.9f, 0.8f, 0.7f, 1.0f};
constexpr Color kAmbientColor{0.4f, 0.5f, 0.6f, 1.0f};
constexpr Color kPlaneColor{0.3f, 0.6f, 0.9f, 0.5f};

// Templates, sky box and sameColorAsFog keep their defaults here; the tests that depend on them
// set them.
Environment Preset(const std::string& id) {
  Environment preset;
  preset.environmentID = id;
  preset.fog.fog = true;
  preset.fog.fogColor = kFogColor;
  preset.fog.fogDistance = 0.035f;
  preset.camera.backgroundType = CameraBackground::ClearMode::SolidColor;
  preset.camera.cameraColor = kCameraColor;
  preset.lighting.ambientMode = EnvLighting::AmbientMode::Flat;
  preset.lighting.ambientColor = kAmbientColor;
  preset.lighting.intensityMultiplier = 1.4f;
  return preset;
}

class EnvironmentManagerTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    RenderSettings::Reset();
    environments_ = std::make_shared<Environments>();
    planeMaterial_ = std::make_shared<platform::MaterialAsset>();
    // A marker value unlike the 0.7 the preset asks for, so a write to the shared material would
    // show.
    planeMaterial_->SetFloat("_IntersectionThresholdMax", 9.0f);
  }
  void TearDown() override { RenderSettings::Reset(); }

  // A camera, and the manager at `managerPosition` with the presets of environments_.
  void Build(bool loadOnStart, bool testMode, Backgrounds background = Backgrounds::Water1,
             Vec3 managerPosition = Vec3(5.0f, 1.0f, -2.0f)) {
    // The manager is set up completely inside the load callback, so loadOnStart and testMode
    // already have their values when the first frame runs.
    LoadScene([=, this](platform::Scene& scene) {
      camera_ = &scene.CreateObject("camera").AddComponent<platform::Camera>();
      platform::SceneObject& holder = scene.CreateObject("environment");
      // The default position is away from the origin on all three axes, which separates "at the
      // world origin" from "at the manager".
      holder.GetTransform().SetPosition(managerPosition);
      manager_ = &holder.AddComponent<EnvironmentManager>();
      manager_->environments = platform::AssetRef<Environments>(environments_);
      manager_->loadOnStart = loadOnStart;
      manager_->testMode = testMode;
      manager_->background = background;
    });
  }
  // The holder is created without children, so whatever is found here was spawned by the manager,
  // listed in child order.
  std::vector<platform::SceneObject*> Spawned() const {
    std::vector<platform::SceneObject*> children;
    for (platform::Transform* child : manager_->GetTransform().Children()) {
      children.push_back(&child->GetSceneObject());
    }
    return children;
  }
  void WithDecorationAndFogPlane(Environment& preset) {
    preset.environmentTemplate = TemplateOf(std::make_shared<ObjectTemplate>("decoration"));
    preset.verticalFog.verticalFog = true;
    preset.verticalFog.vFogTemplate =
        TemplateOf(std::make_shared<ObjectTemplate>("fog plane", planeMaterial_));
    // Ends up as the y coordinate of the fog plane, while the intensity and the colour below go
    // into its material.
    preset.verticalFog.vFogHeight = 3.5f;
    preset.verticalFog.vFogItensity = 0.7f;
    preset.verticalFog.fogColor = kPlaneColor;
  }

  std::shared_ptr<Environments> environments_;
  std::shared_ptr<platform::MaterialAsset> planeMaterial_;
  platform::Camera* camera_ = nullptr;
  EnvironmentManager* manager_ = nullptr;
};

// Three frames are stepped but one copy of each template is expected, so loading must not repeat
// after the start.
TEST_F(EnvironmentManagerTest, LoadOnStartSpawnsOneDecorationAndOneFogPlane) {
  Environment preset = Preset("Water1");
  WithDecorationAndFogPlane(preset);
  environments_->environments = {preset};
  Build(/*loadOnStart=*/true, /*testMode=*/false);
  StepFrames(3);

  const std::vector<platform::SceneObject*> spawned = Spawned();
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_EQ(spawned[0]->Name(), "decoration");
  // The decoration is a child of a manager at (5, 1, -2), so a world position of zero means a
  // local offset of (-5, -1, 2). Keeping a local position of zero would put it at the manager
  // instead.
  EXPECT_EQ(spawned[0]->GetTransform().Position(),
            Vec3(0.0f));  // the world origin, not the manager's
  EXPECT_EQ(spawned[1]->Name(), "fog plane");
  // The height 3.5 comes from vFogHeight; the manager's own position is not added to it.
  EXPECT_EQ(spawned[1]->GetTransform().Position(), Vec3(100.0f, 3.5f, 0.0f));

  const platform::MaterialAsset* plane =
      spawned[1]->GetComponent<platform::MeshRenderer>()->SharedMaterial();
  EXPECT_FLOAT_EQ(plane->GetFloat("_IntersectionThresholdMax"), 0.7f);
  ExpectColor(plane->GetColor("_Color"), kPlaneColor);
  // The plane works on its own copy; the shared material keeps its values.
  EXPECT_FLOAT_EQ(planeMaterial_->GetFloat("_IntersectionThresholdMax"), 9.0f);
}

TEST_F(EnvironmentManagerTest, CameraClearsToTheSkyOrToAColour) {
  auto sky = std::make_shared<platform::MaterialAsset>();
  // The render settings refer to the sky by path and not by pointer, so the material needs a
  // source path for the check to have something to compare.
  sky->SetSourcePath("materials/sunset_sky.json");
  using Mode = CameraBackground::ClearMode;
  using CameraMode = platform::Camera::ClearMode;
  struct Case {
    const char* name;
    Mode mode;
    bool sameColorAsFog;
    CameraMode cameraMode;
    const char* skybox;  // the sky material the render settings name afterwards
    Color background;    // the camera's background colour afterwards
  };
  // Used by no preset, so finding it after loading proves that the background colour was not
  // written. That is expected in sky box mode even with sameColorAsFog set.
  const Color untouched{0.0f, 1.0f, 0.0f, 1.0f};
  const Case cases[] = {
      {"sky box", Mode::Skybox, true, CameraMode::Skybox, "materials/sunset_sky.json", untouched},
      {"solid, fog colour", Mode::SolidColor, true, CameraMode::SolidColor, "untouched", kFogColor},
      {"solid, own colour", Mode::SolidColor, false, CameraMode::SolidColor, "untouched",
       kCameraColor},
      {"depth only", Mode::Depth, false, CameraMode::SolidColor, "untouched", kCameraColor},
      {"nothing", Mode::Nothing, true, CameraMode::SolidColor, "untouched", kFogColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Environment preset = Preset("Water2");
    preset.camera.backgroundType = c.mode;
    preset.camera.sameColorAsFog = c.sameColorAsFog;
    preset.camera.skybox = platform::AssetRef<platform::MaterialAsset>(sky);
    environments_->environments = {preset};
    // Both automatic ways of loading are off, so the direct call below is the one load in this
    // case.
    Build(false, false, Backgrounds::Water2);
    RenderSettings::Current().skybox = "untouched";
    // Starts from the opposite of the expected flag, so a load that never touches the camera fails
    // in every case. Depth and Nothing both end as a solid colour clear, the same as SolidColor.
    camera_->clearFlags = c.mode == Mode::Skybox ? CameraMode::SolidColor : CameraMode::Skybox;
    camera_->backgroundColor = untouched;
    manager_->LoadEnvironment(Backgrounds::Water2, true);
    EXPECT_EQ(camera_->clearFlags, c.cameraMode);
    EXPECT_EQ(RenderSettings::Current().skybox, c.skybox);
    ExpectColor(camera_->backgroundColor, c.background);
  }
}

TEST_F(EnvironmentManagerTest, FogAndAmbientLightAreWrittenAsConfigured) {
  using Ambient = EnvLighting::AmbientMode;
  using Applied = RenderSettings::AmbientMode;
  struct Case {
    const char* name;
    bool fog;
    Ambient ambient;
    Applied applied;
    bool ambientColourWritten;
  };
  const Case cases[] = {
      {"flat colour", true, Ambient::Flat, Applied::Flat, true},
      {"fog off, trilight", false, Ambient::Trilight, Applied::Trilight, false},
      {"sky", true, Ambient::Skybox, Applied::Skybox, false},
      {"custom has no own source: sky", true, Ambient::Custom, Applied::Skybox, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the ambient colour written by the flat case would be read as the default
    // below, and the later cases could not tell a write from no write.
    RenderSettings::Reset();
    const Color defaultAmbient = RenderSettings::Current().ambientLight;
    Environment preset = Preset("Water1");
    preset.fog.fog = c.fog;
    preset.lighting.ambientMode = c.ambient;
    environments_->environments = {preset};
    Build(false, false);
    // Applied within the call: the settings are checked without stepping a frame.
    manager_->LoadEnvironment(Backgrounds::Water1, false);

    const RenderSettings& settings = RenderSettings::Current();
    EXPECT_EQ(settings.fog, c.fog);
    ExpectColor(settings.fogColor, kFogColor);  // written with the fog off too
    EXPECT_FLOAT_EQ(settings.fogDensity, 0.035f);
    EXPECT_EQ(settings.ambientMode, c.applied);
    ExpectColor(settings.ambientLight, c.ambientColourWritten ? kAmbientColor : defaultAmbient);
    EXPECT_FLOAT_EQ(settings.ambientIntensity, 1.4f);  // in every mode
  }
}

// The presets are placed so that each wrong way of searching shows. Ignoring case would also spawn
// "lowercase", stopping at the first match would miss "second", and stopping at the first mismatch
// after a match would miss it too.
TEST_F(EnvironmentManagerTest, IdentifiersMatchExactlyAndEveryMatchApplies) {
  Environment lowercase = Preset("water1");
  lowercase.fog.fogDistance = 0.9f;
  lowercase.environmentTemplate = TemplateOf(std::make_shared<ObjectTemplate>("lowercase"));
  Environment first = Preset("Water1");
  first.environmentTemplate = TemplateOf(std::make_shared<ObjectTemplate>("first"));
  first.fog.fogDistance = 0.1f;
  Environment other = Preset("Water2");
  other.environmentTemplate = TemplateOf(std::make_shared<ObjectTemplate>("other"));
  Environment second = Preset("Water1");
  second.environmentTemplate = TemplateOf(std::make_shared<ObjectTemplate>("second"));
  second.fog.fogDistance = 0.2f;
  environments_->environments = {lowercase, first, other, second};
  Build(true, false);
  StepFrames(1);

  std::vector<std::string> names;
  for (platform::SceneObject* object : Spawned()) names.push_back(object->Name());
  // Compares the order as well as the names: matching presets spawn in list order.
  EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
  EXPECT_FLOAT_EQ(RenderSettings::Current().fogDensity, 0.2f);  // the last match wins
}

TEST_F(EnvironmentManagerTest, NoMatchingPresetChangesNothing) {
  // Both are near misses for Water1, one in the number and one in letter case. They turn the fog
  // on, so applying either would show in the checks below.
  environments_->environments = {Preset("Water2"), Preset("WATER1")};
  Build(true, false, Backgrounds::Water1);
  // Read before the first frame, because loading at start would already have changed it.
  const Color background = camera_->backgroundColor;
  StepFrames(2);
  EXPECT_TRUE(Spawned().empty());
  EXPECT_FALSE(RenderSettings::Current().fog);
  // A freshly constructed RenderSettings supplies the default, so the check does not depend on its
  // number.
  EXPECT_FLOAT_EQ(RenderSettings::Current().fogDensity, RenderSettings{}.fogDensity);
  ExpectColor(camera_->backgroundColor, background);
}

TEST_F(EnvironmentManagerTest, TestModeReappliesEveryPhysicsStepAndSpawnsNothing) {
  Environment preset = Preset("Water1");
  WithDecorationAndFogPlane(preset);
  environments_->environments = {preset};
  SetSteps(0.02f, 0.02f);  // one physics step per frame
  // With loading at start off, the density of 0.035 checked below can only come from the physics
  // step.
  Build(/*loadOnStart=*/false, /*testMode=*/true);
  StepFrames(1);
  EXPECT_TRUE(Spawned().empty());
  EXPECT_FLOAT_EQ(RenderSettings::Current().fogDensity, 0.035f);

  // A preset edited while running takes effect at the next physics step.
  environments_->environments[0].fog.fogDistance = 0.5f;
  // Switches the camera from the fog colour to its own, so the next check shows that camera
  // settings are applied again along with the fog.
  environments_->environments[0].camera.sameColorAsFog = false;
  StepFrames(1);
  EXPECT_FLOAT_EQ(RenderSettings::Current().fogDensity, 0.5f);
  ExpectColor(camera_->backgroundColor, kCameraColor);
  EXPECT_TRUE(Spawned().empty());

  // With loading at start as well, the copies appear once, not at every step.
  Build(/*loadOnStart=*/true, /*testMode=*/true);
  // Five frames are five physics steps, so spawning on each one would leave at least ten children
  // instead of two.
  StepFrames(5);
  EXPECT_EQ(Spawned().size(), 2u);
}

}  // namespace
}  // namespace framework
