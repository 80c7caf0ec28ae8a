/*
 * Turns a chosen background into scene state by matching its name against the preset list and
 * writing the matching presets to the global render settings and the main camera. OnStart and
 * OnPhysicsStep both go through LoadEnvironment, which passes each match to
 * SetEnvironmentSettings; that in turn calls ApplyCamera and, where wanted, SpawnVerticalFog.
 * Settings are overwritten on each call, while spawned objects add up, so the spawnTemplates flag
 * separates a full load from a repeatable refresh.
 */
#include "framework/levels/environment_manager.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/render_settings.h"
#include "platform/scene/scene.h"

namespace framework {
namespace {

// Where the vertical-fog plane sits, apart from its height.
constexpr float kVerticalFogX = 100.0f;
constexpr float kVerticalFogZ = 0.0f;

// The camera has no depth-only or no-clear mode; both keep a solid background, which is also
// what the preset colours the background with in those modes.
platform::Camera::ClearMode ToCameraMode(CameraBackground::ClearMode mode) {
  return mode == CameraBackground::ClearMode::Skybox ? platform::Camera::ClearMode::Skybox
                                                     : platform::Camera::ClearMode::SolidColor;
}

// The renderer has no custom ambient source; the sky is the nearest.
platform::RenderSettings::AmbientMode ToAmbientMode(EnvLighting::AmbientMode mode) {
  switch (mode) {
    case EnvLighting::AmbientMode::Trilight:
      return platform::RenderSettings::AmbientMode::Trilight;
    case EnvLighting::AmbientMode::Flat:
      return platform::RenderSettings::AmbientMode::Flat;
    // Both leave the switch for the shared return below, as does a value outside the enumeration.
    case EnvLighting::AmbientMode::Skybox:
    case EnvLighting::AmbientMode::Custom:
      break;
  }
  return platform::RenderSettings::AmbientMode::Skybox;
}

}  // namespace

std::string_view EnvironmentManager::BackgroundName(Backgrounds background) {
  switch (background) {
    case Backgrounds::Water1:
      return "Water1";
    case Backgrounds::Water2:
      return "Water2";
  }
  return "";
}

void EnvironmentManager::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "background", background);
  Field(visitor, "environments", environments);
  Field(visitor, "testMode", testMode);
  Field(visitor, "loadOnStart", loadOnStart);
}

void EnvironmentManager::OnStart() {
  if (loadOnStart) LoadEnvironment(background, true);
}

void EnvironmentManager::OnPhysicsStep() {
  // Spawning stays off because this repeats at each physics step and would add another copy of the
  // templates every time.
  if (testMode) LoadEnvironment(background, false);
}

void EnvironmentManager::LoadEnvironment(Backgrounds backgroundID, bool spawnTemplates) {
  if (!environments) throw std::runtime_error("EnvironmentManager has no environments set");
  const std::string_view name = BackgroundName(backgroundID);
  // Every match applies, in order: the last one's global settings remain.
  for (const Environment& preset : environments->environments) {
    if (preset.environmentID != name) continue;
    // Spawning also happens once per match: two presets named Water1 leave two decorations under
    // the manager, but only the second one's fog colour.
    SetEnvironmentSettings(preset.environmentTemplate, preset.fog, preset.camera, preset.path,
                           preset.lighting, preset.verticalFog, spawnTemplates);
  }
}

void EnvironmentManager::SetEnvironmentSettings(const platform::TemplateRef& decoration,
                                                const Fog& fog, const CameraBackground& camera,
                                                const EnvPath& /*path: not applied*/,
                                                const EnvLighting& lighting,
                                                const VerticalFog& verticalFog,
                                                bool spawnTemplates) {
  if (decoration && spawnTemplates) {
    GetScene().Spawn(*decoration, platform::Vec3(0.0f), platform::math::Identity(),
                     &GetTransform());
  }

  platform::RenderSettings& settings = platform::RenderSettings::Current();
  settings.fog = fog.fog;
  settings.fogColor = fog.fogColor;
  settings.fogDensity = fog.fogDistance;

  // Throws without a main camera; by then the decoration and fog settings are in place, while the
  // ambient settings below are not yet written.
  ApplyCamera(fog, camera);

  settings.ambientMode = ToAmbientMode(lighting.ambientMode);
  // In the other modes ambientLight keeps the value it had before, for instance from an earlier
  // flat preset.
  if (lighting.ambientMode == EnvLighting::AmbientMode::Flat) {
    settings.ambientLight = lighting.ambientColor;
  }
  settings.ambientIntensity = lighting.intensityMultiplier;

  if (verticalFog.verticalFog && verticalFog.vFogTemplate && spawnTemplates) {
    SpawnVerticalFog(verticalFog);
  }
}

void EnvironmentManager::ApplyCamera(const Fog& fog, const CameraBackground& camera) {
  platform::Camera* main = platform::Camera::Main();
  if (!main) throw std::runtime_error("EnvironmentManager needs a main camera");
  main->clearFlags = ToCameraMode(camera.backgroundType);
  // Tests the converted mode, not the preset's own, so Depth and Nothing take the colour branch
  // too: a Depth preset with sameColorAsFog set clears to the fog colour.
  if (main->clearFlags == platform::Camera::ClearMode::Skybox) {
    // The render settings name the sky material by its file and take its gradient colours.
    platform::RenderSettings& settings = platform::RenderSettings::Current();
    // A preset without a sky material clears the path but leaves both gradient colours as they
    // were.
    settings.skybox = camera.skybox ? camera.skybox->SourcePath() : "";
    if (camera.skybox) {
      // The current colour is handed over as the fallback value.
      settings.skyTopColor = camera.skybox->GetColor("_TopColor", settings.skyTopColor);
      settings.skyHorizonColor = camera.skybox->GetColor("_HorizonColor", settings.skyHorizonColor);
    }
  } else {
    main->backgroundColor = camera.sameColorAsFog ? fog.fogColor : camera.cameraColor;
  }
}

void EnvironmentManager::SpawnVerticalFog(const VerticalFog& verticalFog) {
  platform::SceneObject& plane = GetScene().Spawn(*verticalFog.vFogTemplate, platform::Vec3(0.0f),
                                                  platform::math::Identity(), &GetTransform());
  // Only the height comes from the preset: a vFogHeight of -5 puts the plane at (100, -5, 0).
  plane.GetTransform().SetPosition(
      platform::Vec3(kVerticalFogX, verticalFog.vFogHeight, kVerticalFogZ));
  auto* renderer = plane.GetComponentInChildren<platform::MeshRenderer>(true);
  if (!renderer) {
    // Logged rather than thrown, so loading goes on with the next preset; the plane stays in the
    // scene at its height with the template's own look.
    platform::Log::Error("EnvironmentManager: the vertical fog template has no renderer");
    return;
  }
  platform::MaterialAsset& material = renderer->OwnMaterial();
  material.SetFloat("_IntersectionThresholdMax", verticalFog.vFogItensity);
  material.SetColor("_Color", verticalFog.fogColor);
}

}  // namespace framework
