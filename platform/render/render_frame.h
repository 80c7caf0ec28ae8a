#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh_data.h"
#include "platform/ui/draw/ui_draw_list.h"

namespace platform {

// What the camera does with the picture before drawing (the engine's clear modes).
enum class ClearMode : int {
  Sky = 1,         // vertical sky gradient
  SolidColor = 2,  // the background colour
  DepthOnly = 3,   // keep the colour, clear depth
  Nothing = 4,
};

struct SkyGradient {
  Color zenith{0.33f, 0.58f, 0.9f, 1.0f};
  Color horizon{0.78f, 0.89f, 0.98f, 1.0f};
  Color ground{0.42f, 0.5f, 0.58f, 1.0f};
};

// The viewer. Looks along its local +z with +y up (engine convention, see platform/core/math.h).
struct CameraView {
  Vec3 position{0.0f, 10.0f, -10.0f};
  Quat rotation = math::Identity();
  float verticalFovDegrees = 60.0f;
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  ClearMode clearMode = ClearMode::SolidColor;
  Color background{0.19f, 0.3f, 0.47f, 1.0f};
  SkyGradient sky;
};

struct DirectionalLight {
  Vec3 direction{-0.3f, -1.0f, 0.45f};  // the way the light travels; need not be unit length
  Color color{1.0f, 0.97f, 0.92f, 1.0f};
  float intensity = 0.7f;
};

// Light from all around; up-facing surfaces get a little more of it than down-facing ones.
struct AmbientLight {
  Color color{0.45f, 0.48f, 0.55f, 1.0f};
  float intensity = 1.0f;
};

// Exponential-squared distance fog: visibility = exp(-(density × distance)²).
struct FogSettings {
  bool enabled = false;
  Color color{0.6f, 0.75f, 0.85f, 1.0f};
  float density = 0.02f;
};

// The highlight effect's look, shared by every outlined instance.
struct OutlineStyle {
  Color color{1.0f, 0.95f, 0.35f, 1.0f};
  float width = 0.05f;  // world units the shell reaches past the surface
};

inline constexpr int kMaxMaterialSlots = 3;

// One drawn copy of a mesh. Slots past the mesh's own slot count are ignored.
struct MeshInstance {
  MeshId mesh = 0;
  Mat4 world{1.0f};
  std::array<Material, kMaxMaterialSlots> materials{};
  bool outline = false;  // draw the highlight outline around it
};

// A burst of particles flying out from a point and fading over its lifetime.
struct ParticleBurst {
  Vec3 position{0.0f};
  Color startColor = Color::White();
  float age = 0.0f;       // seconds since the burst started
  float lifetime = 1.0f;  // seconds until every particle is gone
  uint32_t seed = 1;      // picks the particles' directions; keep it fixed for one burst
  int count = 16;
  float speed = 2.0f;     // initial speed of the particles, units per second
  float size = 0.12f;     // billboard edge length at the start
};

// A falling column of water from a nozzle straight down to the ground.
struct WaterBeam {
  Vec3 nozzle{0.0f};
  float groundHeight = 0.0f;  // world y where the column ends
  float radius = 0.07f;
  Color color{0.45f, 0.75f, 1.0f, 0.8f};
  float fade = 1.0f;  // 1 = fully shown, 0 = gone (the fade-out multiplies the colour's alpha)
};

// A large horizontal see-through plane; where it meets geometry it fades out over a depth band
// (the "_IntersectionThresholdMax" property), so the board sinks softly into it.
struct VerticalFogPlane {
  Vec3 center{0.0f};
  Vec2 size{400.0f, 400.0f};
  Color color{0.6f, 0.75f, 0.85f, 1.0f};  // alpha = opacity far from any intersection
  float intersectionThreshold = 1.0f;     // depth band of the soft intersection, world units
};

// A sea to the horizon at a fixed height, with waves shaded in the fragment stage: drawn where
// no geometry is (its horizon meets the sky) and over the parts of meshes below its level.
struct SeaSettings {
  bool enabled = false;
  float level = -0.2f;                     // world y of the surface
  Color deep{0.05f, 0.28f, 0.45f, 1.0f};   // looking straight down
  Color shallow{0.18f, 0.55f, 0.7f, 1.0f};  // wave flanks facing the viewer
  float waveStrength = 1.0f;               // 0 = a flat mirror
};

// A soft round shadow on the ground under something in the air: darker and smaller the nearer
// the ground it is.
struct GroundShadow {
  Vec3 center{0.0f};     // on the ground (or the sea)
  float radius = 0.5f;   // world units
  float darkness = 0.5f;  // 0 .. 1, opacity at the centre
};

struct PostSettings {
  float saturation = 1.0f;  // 1 = normal colour, 0 = grey, above 1 more vivid
};

// Everything one frame draws. Filled by the caller each frame; vectors keep their capacity when
// cleared, so steady frames allocate nothing.
struct RenderFrame {
  CameraView camera;
  DirectionalLight sun;
  AmbientLight ambient;
  FogSettings fog;
  OutlineStyle outline;
  std::vector<MeshInstance> meshes;
  std::vector<ParticleBurst> particles;
  std::vector<WaterBeam> beams;
  std::vector<VerticalFogPlane> fogPlanes;
  std::vector<GroundShadow> shadows;
  SeaSettings sea;
  PostSettings post;
  UiDrawList ui;
  float timeSeconds = 0.0f;  // drives the water's motion

  // Empties the per-frame lists; settings stay.
  void ClearContent() {
    meshes.clear();
    particles.clear();
    beams.clear();
    fogPlanes.clear();
    shadows.clear();
    ui.Clear();
  }
};

}  // namespace platform
