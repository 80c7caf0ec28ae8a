/*
 * Turns the live components of a scene into one RenderFrame per call of Fill. Collect sorts the
 * active components into one list per kind, and the Fill steps then read those lists and write the
 * camera, lighting, meshes, effects and UI into the frame. The steps share the lists and the
 * counters in stats_, so their order matters: model poses and outline roots must be ready before
 * the meshes that look them up, and the sea before the shadows that may fall on it. Where the
 * frame holds just one of something, such as the sun, the sea or the saturation, the first
 * suitable component in collection order supplies it.
 */
#include "platform/render/scene_view/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/components/animation_controller.h"
#include "platform/render/components/blob_shadow.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/highlight_effect.h"
#include "platform/render/components/light.h"
#include "platform/render/components/material_asset.h"
#include "platform/render/components/mesh_dressing.h"
#include "platform/render/components/mesh_filter.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/particle_effect.h"
#include "platform/render/components/post_process_volume.h"
#include "platform/render/components/render_settings.h"
#include "platform/render/components/sea_surface.h"
#include "platform/render/components/water_beam_effect.h"
#include "platform/scene/scene.h"
#include "platform/ui/components/canvas.h"

namespace platform {
namespace {

// The highlight outline grows to its full width over this long after being switched on.
constexpr float kOutlinePopSeconds = 0.25f;
// A spray beam is a wider, fainter column around the stream.
constexpr float kSprayWidening = 1.4f;
constexpr float kSprayOpacity = 0.35f;
// Sky ambient is the sky's mean colour, dimmed: the sky lights a surface from one half only.
constexpr float kSkyAmbientShare = 0.7f;
// Ground shadows sit this far above what they fall on (no depth fight).
constexpr float kShadowLift = 0.015f;
constexpr float kShadowLiftOnSea = 0.12f;

// The float property of that name, without building a string per lookup.
const float* FindFloat(const MaterialAsset& material, std::string_view name) {
  for (const MaterialAsset::FloatProperty& property : material.floats) {
    if (property.name == name) return &property.value;
  }
  // Null keeps a missing property apart from one stored as 0. AddFogPlaneIfOne relies on this: a
  // threshold of 0 still marks a fog plane.
  return nullptr;
}

// A stable number per object for choosing particle directions and animation phases: the same in
// every run of the same scene, different between neighbours.
uint32_t StableHash(const Object& object) {
  const HandleTable::Handle handle = object.Handle();
  uint32_t hash = handle.index * 2654435761u ^ (handle.generation * 40503u);
  // Folds the high bits into the low ones, which matter most to FillPoses because it keeps just
  // the hash modulo 1024.
  hash ^= hash >> 15;
  // The lowest bit is set, so the result is never 0.
  return hash | 1u;
}

// `sorted` must have been ordered with std::less<> as well. For pointers to unrelated objects that
// gives a total order, which the built-in < does not promise.
template <typename T>
bool SortedContains(const std::vector<T>& sorted, const T& value) {
  return std::binary_search(sorted.begin(), sorted.end(), value, std::less<>());
}

}  // namespace

// Maps linearly and stops at 0: 50 gives 1.5, -100 gives 0, and -150 also gives 0 instead of a
// negative factor.
float SceneRenderer::SaturationFactor(float volumeSaturation) {
  return std::max(0.0f, 1.0f + volumeSaturation / 100.0f);
}

void SceneRenderer::Fill(Scene& scene, int width, int height, RenderFrame& frame) {
  frame.ClearContent();
  stats_ = SceneViewStats{};
  Collect(scene);
  FillCamera(frame);
  FillEnvironment(frame);
  const float time = static_cast<float>(Time::SceneTime());
  frame.timeSeconds = time;
  // Both this step and the outline step must run before FillMeshes, since AddMesh searches poses_
  // and outlineRoots_ for every instance it writes.
  FillPoses(time);
  FillOutlineStyle(frame);
  FillMeshes(frame);
  FillParticles(frame);
  FillBeams(frame);
  FillSea(frame);
  // Reads frame.sea, so it has to follow FillSea; otherwise shadows would be placed against the
  // sea settings left in the frame before this call.
  FillShadows(frame);
  FillPost(frame);
  FillUi(width, height, frame);
}

// Finds the kind by the component's dynamic type and remembers it, so the chain of casts runs once
// per type and not once per component and frame. The cache describes types, not objects, and
// therefore stays valid when the scene changes.
SceneRenderer::Kind SceneRenderer::Classify(Component& component) {
  const std::type_info* type = &typeid(component);
  if (auto found = kinds_.find(type); found != kinds_.end()) return found->second;
  Kind kind = Kind::Other;
  // The first cast that succeeds decides, so a class derived from one of these types gets the kind
  // of its base.
  if (dynamic_cast<MeshRenderer*>(&component)) kind = Kind::MeshRenderer;
  else if (dynamic_cast<MeshDressing*>(&component)) kind = Kind::Dressing;
  else if (dynamic_cast<HighlightEffect*>(&component)) kind = Kind::Highlight;
  else if (dynamic_cast<ParticleEffect*>(&component)) kind = Kind::Particle;
  else if (dynamic_cast<WaterBeamEffect*>(&component)) kind = Kind::Beam;
  else if (dynamic_cast<PostProcessVolume*>(&component)) kind = Kind::Volume;
  else if (dynamic_cast<Canvas*>(&component)) kind = Kind::Canvas;
  else if (dynamic_cast<Light*>(&component)) kind = Kind::Light;
  else if (dynamic_cast<AnimationController*>(&component)) kind = Kind::Animator;
  else if (dynamic_cast<SeaSurface*>(&component)) kind = Kind::Sea;
  else if (dynamic_cast<BlobShadow*>(&component)) kind = Kind::Shadow;
  // Kind::Other is stored too, which spares the types that are not drawn from failing every cast
  // again in each frame.
  kinds_.emplace(type, kind);
  return kind;
}

// Rebuilds every list from nothing, so no component pointer from an earlier frame is read.
// Clearing a vector keeps its capacity, so a steady scene needs no new memory here.
void SceneRenderer::Collect(Scene& scene) {
  renderers_.clear();
  dressings_.clear();
  highlights_.clear();
  particles_.clear();
  beams_.clear();
  volumes_.clear();
  canvases_.clear();
  lights_.clear();
  animators_.clear();
  seas_.clear();
  shadows_.clear();
  // The order of this walk is the order of the lists, and so decides which light, sea, volume or
  // highlight counts as the first.
  for (Component* component : scene.LiveComponents()) {
    // The type first: it is read from the component itself, while the active test reaches
    // into its object, and most components are of no interest here.
    const Kind kind = Classify(*component);
    if (kind == Kind::Other || !component->IsActiveAndEnabled()) continue;
    // The static casts below are valid because Classify has already matched the component's
    // dynamic type with a dynamic_cast.
    switch (kind) {
      case Kind::MeshRenderer:
        renderers_.push_back(static_cast<MeshRenderer*>(component));
        break;
      case Kind::Dressing:
        dressings_.push_back(static_cast<MeshDressing*>(component));
        break;
      case Kind::Highlight:
        highlights_.push_back(static_cast<HighlightEffect*>(component));
        break;
      case Kind::Particle:
        particles_.push_back(static_cast<ParticleEffect*>(component));
        break;
      case Kind::Beam:
        beams_.push_back(static_cast<WaterBeamEffect*>(component));
        break;
      case Kind::Volume:
        volumes_.push_back(static_cast<PostProcessVolume*>(component));
        break;
      case Kind::Canvas: {
        // A canvas inside another is painted as part of the outer one.
        const Transform* parent = component->GetTransform().Parent();
        // The search starts at the parent object, so a canvas cannot find itself and be taken for
        // a nested one. A canvas without a parent is always an outermost one.
        if (!parent || !parent->GetSceneObject().GetComponentInParent<Canvas>()) {
          canvases_.push_back(static_cast<Canvas*>(component));
        }
        break;
      }
      case Kind::Light:
        lights_.push_back(static_cast<Light*>(component));
        break;
      case Kind::Animator:
        animators_.push_back(static_cast<AnimationController*>(component));
        break;
      case Kind::Sea:
        seas_.push_back(static_cast<SeaSurface*>(component));
        break;
      case Kind::Shadow:
        shadows_.push_back(static_cast<BlobShadow*>(component));
        break;
      case Kind::Other:
        break;
    }
  }
}

// Starts from a default CameraView and overwrites it from the main camera if there is one. Without
// a camera the view keeps its defaults apart from the sky colours, and stats_.camera stays false.
void SceneRenderer::FillCamera(RenderFrame& frame) {
  const RenderSettings& settings = RenderSettings::Current();
  CameraView view;
  view.sky.zenith = settings.skyTopColor;
  view.sky.horizon = settings.skyHorizonColor;
  // Below the horizon the sky fades into the haze rather than into a ground colour of its own.
  view.sky.ground = settings.fog ? settings.fogColor : settings.skyHorizonColor;
  if (const Camera* camera = Camera::Main()) {
    stats_.camera = true;
    const Transform& transform = camera->GetTransform();
    view.position = transform.Position();
    view.rotation = transform.Rotation();
    view.verticalFovDegrees = camera->fieldOfView;
    view.nearPlane = camera->nearClip;
    view.farPlane = camera->farClip;
    view.background = camera->backgroundColor;
    // Without a sky material there is no sky to draw; the background colour stands in.
    const bool sky = camera->clearFlags == Camera::ClearMode::Skybox && !settings.skybox.empty();
    view.clearMode = sky ? ClearMode::Sky : ClearMode::SolidColor;
  }
  frame.camera = view;
}

void SceneRenderer::FillEnvironment(RenderFrame& frame) {
  const RenderSettings& settings = RenderSettings::Current();
  frame.fog.enabled = settings.fog;
  frame.fog.color = settings.fogColor;
  frame.fog.density = std::max(settings.fogDensity, 0.0f);

  if (settings.ambientMode == RenderSettings::AmbientMode::Skybox) {
    // Takes the midpoint between horizon and top as the mean. With red at 0.4 and 0.8 the mean is
    // 0.6, and the ambient red becomes 0.6 * 0.7 = 0.42.
    const Color sky = Color::Lerp(settings.skyHorizonColor, settings.skyTopColor, 0.5f);
    frame.ambient.color = {sky.r * kSkyAmbientShare, sky.g * kSkyAmbientShare, sky.b * kSkyAmbientShare, 1.0f};
  } else {
    frame.ambient.color = settings.ambientLight;
  }
  frame.ambient.intensity = std::max(settings.ambientIntensity, 0.0f);

  // Reset first, because the frame is reused: when no directional light is active, the sun of the
  // previous frame must not remain.
  frame.sun = DirectionalLight{};
  for (const Light* light : lights_) {
    if (light->type != Light::Type::Directional) continue;
    frame.sun.direction = light->GetTransform().Forward();
    frame.sun.color = light->color;
    frame.sun.intensity = std::max(light->intensity, 0.0f);
    break;
  }
}

// Builds one matrix per animated model that takes a world position into model space, poses it
// there and takes it back. With a model at x = 10 and a pose that lifts by 1, the point (12, 0, 0)
// becomes (2, 0, 0), then (2, 1, 0), then (12, 1, 0). This lets one matrix serve all the renderers
// under the model.
void SceneRenderer::FillPoses(float timeSeconds) {
  poses_.clear();
  // The old poses are cleared before this return, so removing the poser also stops the posing.
  if (!poser_) return;
  for (const AnimationController* animator : animators_) {
    const Transform& model = animator->GetTransform();
    // Spreads the models over one full turn: a remainder of 257 gives 257 / 1024 * 2π, about 1.58
    // radians. The hash does not change for a given object, so its phase holds from frame to
    // frame.
    const float phase = static_cast<float>(StableHash(*animator) % 1024u) / 1024.0f * 2.0f * kPi;
    const Mat4 pose = poser_(*animator, timeSeconds, phase);
    // An identity pose gets no entry, which saves the inverse. PoseAbove then walks on past this
    // model and may find a posed one higher up.
    if (pose == Mat4(1.0f)) continue;
    const Mat4& modelToWorld = model.LocalToWorld();
    poses_.push_back({&model, modelToWorld * pose * glm::inverse(modelToWorld)});
  }
  // PoseAbove does a binary search on this list and must compare with the same std::less<> order.
  std::sort(poses_.begin(), poses_.end(),
            [](const PosedModel& a, const PosedModel& b) { return std::less<>()(a.model, b.model); });
}

void SceneRenderer::FillOutlineStyle(RenderFrame& frame) {
  outlineRoots_.clear();
  frame.outline = OutlineStyle{};
  if (highlights_.empty()) return;
  // Every highlight marks its subtree as outlined, even though only the first one sets the colour
  // and width.
  for (const HighlightEffect* highlight : highlights_) outlineRoots_.push_back(&highlight->GetTransform());
  std::sort(outlineRoots_.begin(), outlineRoots_.end(), std::less<>());
  // One style per frame: the first outline's. Switching it on makes it pop out from thin.
  const HighlightEffect& first = *highlights_.front();
  const float grow = std::clamp(first.pulseAge / kOutlinePopSeconds, 0.0f, 1.0f);
  frame.outline.color = first.outlineColor;
  // Grows from half the width to the full width: for a width of 4 and a pulseAge of 0.125, grow is
  // 0.5 and the result is 4 * 0.75 = 3.
  frame.outline.width = std::max(first.width, 0.0f) * (0.5f + 0.5f * grow);
}

// Walks from the transform itself up to the root and returns the pose of the nearest posed model,
// or null. Poses of nested models are not combined. The pointer leads into poses_ and is good only
// until FillPoses next changes that list.
const Mat4* SceneRenderer::PoseAbove(const Transform& transform) const {
  if (poses_.empty()) return nullptr;
  for (const Transform* node = &transform; node; node = node->Parent()) {
    const auto found = std::lower_bound(
        poses_.begin(), poses_.end(), node,
        [](const PosedModel& entry, const Transform* key) { return std::less<>()(entry.model, key); });
    // lower_bound gives the first entry not ordered before the node, which may be another model or
    // the end, so both have to be ruled out.
    if (found != poses_.end() && found->model == node) return &found->worldPose;
  }
  return nullptr;
}

// Makes the same walk as PoseAbove, with the transform itself included; one highlighted ancestor
// at any height is enough.
bool SceneRenderer::OutlinedAbove(const Transform& transform) const {
  if (outlineRoots_.empty()) return false;
  for (const Transform* node = &transform; node; node = node->Parent()) {
    if (SortedContains(outlineRoots_, node)) return true;
  }
  return false;
}

void SceneRenderer::FillMeshes(RenderFrame& frame) {
  for (const MeshRenderer* renderer : renderers_) {
    // Hidden renderers are left out before any check, so they do not show up in the counts of
    // missing filters or unknown meshes.
    if (!renderer->visible) continue;
    const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
    if (!filter) {
      ++stats_.withoutFilter;
      continue;
    }
    // Must come before the mesh lookup: a fog plane is not drawn as a mesh, and its name could
    // otherwise be reported as unknown.
    if (AddFogPlaneIfOne(*renderer, *filter, frame)) continue;
    const std::optional<MeshId> mesh = meshes_.Find(filter->mesh);
    if (!mesh) {
      NoteUnknownMesh(filter->mesh);
      continue;
    }
    const Transform& transform = renderer->GetTransform();
    AddMesh(transform, transform.LocalToWorld(), *mesh, renderer->materials, frame);
  }
  FillDressings(frame);
}

void SceneRenderer::FillDressings(RenderFrame& frame) {
  // The batches go by mesh and slot, so drawing the pieces after every renderer keeps the
  // picture of objects that had them as children.
  for (const MeshDressing* dressing : dressings_) {
    for (size_t index = 0; index < dressing->PieceCount(); ++index) {
      const DressingPiece& piece = *dressing->Piece(index);
      if (!piece.visible) continue;
      const std::optional<MeshId> mesh = meshes_.Find(piece.mesh);
      if (!mesh) {
        NoteUnknownMesh(piece.mesh);
        continue;
      }
      // The piece brings its own world matrix, but the pose and outline are looked up from the
      // dressing's transform, so all its pieces move and light up with that object.
      AddMesh(dressing->GetTransform(), dressing->PieceToWorld(index), *mesh, piece.Slots(), frame);
    }
  }
}

void SceneRenderer::AddMesh(const Transform& transform, const Mat4& world, MeshId mesh,
                            std::span<const AssetRef<MaterialAsset>> materials, RenderFrame& frame) {
  MeshInstance& instance = frame.meshes.emplace_back();
  instance.mesh = mesh;
  instance.world = world;
  if (const Mat4* pose = PoseAbove(transform)) {
    // The pose goes on the left because it maps world space to world space and so has to act after
    // the instance's own matrix.
    instance.world = *pose * instance.world;
    ++stats_.posed;
  }
  instance.outline = OutlinedAbove(transform);
  if (instance.outline) ++stats_.outlined;
  // Fills every slot, whether or not the list reaches that far. With one material given, slot 0
  // takes it and the remaining slots take the mesh's default look, as does a slot whose reference
  // yields no asset.
  for (int slot = 0; slot < kMaxMaterialSlots; ++slot) {
    Material& material = instance.materials[static_cast<size_t>(slot)];
    const size_t index = static_cast<size_t>(slot);
    const MaterialAsset* asset = index < materials.size() ? materials[index].Get() : nullptr;
    if (!asset) {
      material = meshes_.DefaultMaterial(mesh, slot);
      continue;
    }
    material = Material(asset->color);
    for (const MaterialAsset::FloatProperty& property : asset->floats) material.SetFloat(property.name, property.value);
  }
  ++stats_.meshes;
}

// Accepts a renderer either by its mesh name or by a threshold property on its first material.
// True means the renderer is dealt with and must not be added as a mesh; false leaves the frame
// untouched.
bool SceneRenderer::AddFogPlaneIfOne(const MeshRenderer& renderer, const MeshFilter& filter, RenderFrame& frame) {
  const bool named = filter.mesh == kFogPlaneMesh;
  const MaterialAsset* material = renderer.SharedMaterial(0);
  const float* threshold =
      material ? FindFloat(*material, material_property::kIntersectionThresholdMax) : nullptr;
  if (!named && !threshold) return false;

  const Transform& transform = renderer.GetTransform();
  VerticalFogPlane& plane = frame.fogPlanes.emplace_back();
  plane.center = transform.Position();
  if (material) plane.color = material->color;
  if (threshold) plane.intersectionThreshold = std::max(*threshold, 0.0f);
  // The plane spans its mesh bounds (a unit quad, or the default plane for the named mesh when
  // no bounds are given), scaled by its transform.
  const Vec3 bounds = filter.bounds.size;
  // plane.size still holds its default here and serves as the fallback for the named mesh, so it
  // must be read before it is overwritten below.
  const Vec2 base = bounds.x > 0.0f && bounds.z > 0.0f ? Vec2(bounds.x, bounds.z)
                    : named                             ? plane.size
                                                        : Vec2(1.0f);
  // A mirrored object has a negative scale, but a size must not be negative. Bounds of 2 by 3 with
  // a scale of -5 in x and 4 in z give a plane of 10 by 12.
  const Vec3 scale = glm::abs(transform.LossyScale());
  plane.size = base * Vec2(scale.x, scale.z);
  ++stats_.fogPlanes;
  return true;
}

void SceneRenderer::FillParticles(RenderFrame& frame) {
  for (const ParticleEffect* effect : particles_) {
    // A burst is over as soon as its age reaches its lifetime. Effects without a positive lifetime
    // or count write nothing.
    if (effect->lifetime <= 0.0f || effect->age >= effect->lifetime || effect->count <= 0) continue;
    ParticleBurst& burst = frame.particles.emplace_back();
    burst.position = effect->GetTransform().Position();
    burst.startColor = effect->startColor;
    burst.age = std::max(effect->age, 0.0f);
    burst.lifetime = effect->lifetime;
    // The same seed is written in each frame of the effect's life, so its particles keep their
    // directions while they age.
    burst.seed = StableHash(*effect);
    burst.count = effect->count;
    burst.speed = effect->speed;
    ++stats_.particles;
  }
}

// Writes one beam for each effect that is not fully transparent. The landing height is held
// between the nozzle and kMaxLength below it, so a beam never points upwards or exceeds that
// length.
void SceneRenderer::FillBeams(RenderFrame& frame) {
  if (beams_.empty()) return;
  for (const WaterBeamEffect* effect : beams_) {
    if (effect->opacity <= 0.0f) continue;
    const Transform& transform = effect->GetTransform();
    const Vec3 nozzle = transform.Position();
    WaterBeam& beam = frame.beams.emplace_back();
    beam.nozzle = nozzle;
    // Where the water lands is kept on the effect by its owner; drawing casts no rays.
    beam.groundHeight = std::clamp(effect->landingHeight, nozzle.y - WaterBeamEffect::kMaxLength,
                                   nozzle.y);
    // The effect stores a full width and the beam a radius, with a lower limit so that it never
    // shrinks to nothing. A width of 0.2 gives 0.1, which the spray factor below widens to 0.14.
    beam.radius = std::max(effect->width * 0.5f, 0.005f);
    beam.color = effect->color;
    beam.fade = std::clamp(effect->opacity, 0.0f, 1.0f);
    if (effect->kind == WaterBeamEffect::Kind::Spray) {
      beam.radius *= kSprayWidening;
      beam.color.a *= kSprayOpacity;
    }
    ++stats_.beams;
  }
}

void SceneRenderer::FillSea(RenderFrame& frame) {
  frame.sea = SeaSettings{};
  if (seas_.empty()) return;
  const SeaSurface& sea = *seas_.front();
  frame.sea.enabled = true;
  // Only the height of the sea object counts; its position in x and z has no effect here.
  frame.sea.level = sea.GetTransform().Position().y;
  frame.sea.deep = sea.deepColor;
  frame.sea.shallow = sea.shallowColor;
  frame.sea.waveStrength = std::max(sea.waveStrength, 0.0f);
}

void SceneRenderer::FillShadows(RenderFrame& frame) {
  // Without a sea, the lowest ground considered is kReach below zero, which stands for nothing
  // being there.
  const float sea = frame.sea.enabled ? frame.sea.level : -BlobShadow::kReach;
  for (const BlobShadow* shadow : shadows_) {
    const Transform& transform = shadow->GetTransform();
    const Vec3 position = transform.Position() + Vec3(0.0f, shadow->heightOffset, 0.0f);
    // The ground below is kept on the shadow by the game. Over open water the shadow falls on
    // the sea; with no sea and nothing below, on nothing.
    const float ground = std::max(shadow->groundHeight, sea);
    const float height = std::max(position.y - ground, 0.0f);
    // The fade runs from 0 on the ground to 1 at fadeHeight. A fadeHeight of 0 or less counts as
    // fully faded, which avoids the division and drops the shadow in the next step.
    const float fade = shadow->fadeHeight > 0.0f ? height / shadow->fadeHeight : 1.0f;
    // The small margin keeps the shadow of an object that has sunk up to 0.01 into the ground; one
    // lying deeper casts none.
    if (fade >= 1.0f || position.y < ground - 0.01f) continue;
    GroundShadow& out = frame.shadows.emplace_back();
    // On the sea the shadow lies above the highest waves.
    const bool onSea = frame.sea.enabled && ground <= frame.sea.level + 1e-4f;
    out.center = Vec3(position.x, ground + (onSea ? kShadowLiftOnSea : kShadowLift), position.z);
    // With height 2 and fadeHeight 4 the fade is 0.5, so the radius is multiplied by 1.15 and the
    // darkness by 0.5: the shadow grows wider and paler as the object rises.
    out.radius = shadow->radius * (0.8f + 0.7f * fade);
    out.darkness = std::clamp(shadow->darkness, 0.0f, 1.0f) * (1.0f - fade);
    ++stats_.shadows;
  }
}

void SceneRenderer::FillPost(RenderFrame& frame) {
  frame.post = PostSettings{};
  for (const PostProcessVolume* volume : volumes_) {
    // A volume that does not set the saturation is passed over and does not end the search, so a
    // later one can still supply it.
    if (!volume->hasColorSaturation) continue;
    frame.post.saturation = SaturationFactor(volume->saturation);
    break;
  }
}

void SceneRenderer::FillUi(int width, int height, RenderFrame& frame) {
  // Lower sorting orders are painted first, so higher ones end up on top.
  for (size_t i = 1; i < canvases_.size(); ++i) {
    // An insertion sort in place. The strict comparison leaves canvases of equal order in
    // collection order, so their stacking does not flicker. Orders 2, 0, 1 become 0, 2, 1 and then
    // 0, 1, 2.
    for (size_t j = i; j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder; --j) {
      std::swap(canvases_[j], canvases_[j - 1]);
    }
  }
  // The list has a single scale, taken from the canvas painted first, so the sort has to be done
  // by now. The painter converts canvases with another scale.
  frame.ui.SetScale(canvases_.empty() ? UiDrawList::ScaleForScreen(width, height)
                                      : CanvasPainter::ScaleFor(*canvases_.front(), width, height));
  for (const Canvas* canvas : canvases_) {
    stats_.uiItems += painter_.Paint(*canvas, width, height, frame.ui);
    ++stats_.canvases;
  }
}

// Counts every occurrence but logs each name once, since the same renderers come by in every frame
// and would flood the log. The names are kept across calls of Fill, so a later scene with the same
// unknown name does not log it again.
void SceneRenderer::NoteUnknownMesh(const std::string& name) {
  ++stats_.unknownMeshes;
  if (std::find(reportedUnknownMeshes_.begin(), reportedUnknownMeshes_.end(), name) !=
      reportedUnknownMeshes_.end()) {
    return;
  }
  reportedUnknownMeshes_.push_back(name);
  Log::Error("renderer: no generated mesh is named '" + name + "'; its renderers are not drawn");
}

}  // namespace platform
