#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/assets/field_visitor.h"
#include "platform/core/math.h"
#include "platform/render/mesh_library.h"
#include "platform/render/render_frame.h"
#include "platform/render/scene_view/canvas_painter.h"

namespace platform {

class AnimationController;
class BlobShadow;
class Camera;
class Canvas;
class Component;
class HighlightEffect;
class Light;
class MeshDressing;
class MeshFilter;
class MaterialAsset;
class MeshRenderer;
class ParticleEffect;
class PostProcessVolume;
class Scene;
class SeaSurface;
class Transform;
class WaterBeamEffect;

// What the last Fill found and wrote.
struct SceneViewStats {
  bool camera = false;       // a main camera was found (otherwise the default view is used)
  int meshes = 0;            // mesh instances written
  int outlined = 0;          // of those, drawn with the highlight outline
  int posed = 0;             // of those, moved by a model pose
  int unknownMeshes = 0;     // renderers naming no generated mesh (skipped)
  int withoutFilter = 0;     // renderers without a MeshFilter (skipped)
  int particles = 0;
  int beams = 0;
  int fogPlanes = 0;
  int shadows = 0;
  int canvases = 0;
  int uiItems = 0;
};

// Turns what a scene shows into a RenderFrame, once per frame: the main camera, the scene-wide
// render settings, the first directional light, every active mesh renderer with its materials
// (looked up by name in its mesh library, posed through the model poser from its animation
// controller, outlined under an enabled highlight effect),
// particle bursts, water beams (down to where the beam's owner says they land), ground shadows (on
// the first thing below, or the sea), the sea, vertical-fog planes, the post-processing
// saturation and every active canvas. It keeps no pointer into the scene
// between calls, so a scene reload needs nothing; after the first frames of a scene it
// allocates nothing (the frame's and its own lists keep their capacity).
class SceneRenderer {
 public:
  // Not a drawn mesh: a renderer naming it is a vertical-fog plane.
  static constexpr std::string_view kFogPlaneMesh = "FogPlane";

  // A model's rigid pose in its own space from its animation controller, at a time in seconds
  // and a phase in radians that differs between models; identity leaves it as it is.
  using ModelPoser = std::function<Mat4(const AnimationController& controller, float timeSeconds, float phase)>;

  // The meshes renderers are named by; the game registers into it before the first Fill.
  MeshLibrary& Meshes() { return meshes_; }
  const MeshLibrary& Meshes() const { return meshes_; }
  // How models under an animation controller are posed; without one they are not.
  void SetModelPoser(ModelPoser poser) { poser_ = std::move(poser); }

  // Fills `frame` for a target of width × height pixels. The ground shadows ask the active
  // scene's collision world for the ground below them.
  void Fill(Scene& scene, int width, int height, RenderFrame& frame);
  const SceneViewStats& Stats() const { return stats_; }

  // The post-processing volume's saturation (−100 grey, 0 unchanged, 100 doubled) as the
  // frame's saturation factor.
  static float SaturationFactor(float volumeSaturation);

 private:
  enum class Kind : uint8_t {
    Other, MeshRenderer, Dressing, Highlight, Particle, Beam, Volume, Canvas, Light, Animator, Sea, Shadow
  };
  // A model's pose, applied to the world matrices of the renderers under it.
  struct PosedModel {
    const Transform* model;
    Mat4 worldPose;  // model-to-world · pose · world-to-model
  };

  Kind Classify(Component& component);
  void Collect(Scene& scene);
  void FillCamera(RenderFrame& frame);
  void FillEnvironment(RenderFrame& frame);
  void FillPoses(float timeSeconds);
  void FillOutlineStyle(RenderFrame& frame);
  void FillMeshes(RenderFrame& frame);
  void FillDressings(RenderFrame& frame);
  void AddMesh(const Transform& transform, const Mat4& world, MeshId mesh,
               std::span<const AssetRef<MaterialAsset>> materials, RenderFrame& frame);
  bool AddFogPlaneIfOne(const MeshRenderer& renderer, const MeshFilter& filter, RenderFrame& frame);
  void FillParticles(RenderFrame& frame);
  void FillBeams(RenderFrame& frame);
  void FillSea(RenderFrame& frame);
  void FillShadows(RenderFrame& frame);
  void FillPost(RenderFrame& frame);
  void FillUi(int width, int height, RenderFrame& frame);
  const Mat4* PoseAbove(const Transform& transform) const;
  bool OutlinedAbove(const Transform& transform) const;
  void NoteUnknownMesh(const std::string& name);

  std::unordered_map<const std::type_info*, Kind> kinds_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<MeshDressing*> dressings_;
  std::vector<HighlightEffect*> highlights_;
  std::vector<ParticleEffect*> particles_;
  std::vector<WaterBeamEffect*> beams_;
  std::vector<PostProcessVolume*> volumes_;
  std::vector<Canvas*> canvases_;
  std::vector<Light*> lights_;
  std::vector<AnimationController*> animators_;
  std::vector<SeaSurface*> seas_;
  std::vector<BlobShadow*> shadows_;
  std::vector<PosedModel> poses_;                   // sorted by model
  std::vector<const Transform*> outlineRoots_;      // sorted
  std::vector<std::string> reportedUnknownMeshes_;
  CanvasPainter painter_;
  SceneViewStats stats_;
  MeshLibrary meshes_;
  ModelPoser poser_;
};

}  // namespace platform
