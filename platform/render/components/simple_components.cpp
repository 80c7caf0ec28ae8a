// Field lists and small behaviours of the render data components.
#include "platform/assets/field_visitor.h"
#include "platform/core/time.h"
#include "platform/render/components/blob_shadow.h"
#include "platform/render/components/highlight_effect.h"
#include "platform/render/components/particle_effect.h"
#include "platform/render/components/sea_surface.h"
#include "platform/render/components/skinned_mesh_renderer.h"
#include "platform/render/components/sprite_renderer.h"
#include "platform/render/components/water_beam_effect.h"
#include "platform/scene/scene.h"

namespace platform {

template <>
struct EnumTraits<WaterBeamEffect::Kind> {
  static EnumInfo Info() {
    static const EnumEntry entries[] = {{"Stream", 0}, {"Spray", 1}};
    return {entries, 2};
  }
};

void SpriteRenderer::Fields(FieldVisitor& visitor) {
  Field(visitor, "sprite", sprite);
  Field(visitor, "color", color);
}

// The base call visits the inherited materials and visible fields; without it they would be left
// out.
void SkinnedMeshRenderer::Fields(FieldVisitor& visitor) {
  MeshRenderer::Fields(visitor);
  Field(visitor, "blendShapeWeights", blendShapeWeights);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || index >= static_cast<int>(blendShapeWeights.size())) return 0.0f;
  return blendShapeWeights[static_cast<size_t>(index)];
}

// A write never grows the list, so blendShapeWeights must already have an entry for the shape. The
// weight is stored without clamping.
void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= static_cast<int>(blendShapeWeights.size())) return;
  blendShapeWeights[static_cast<size_t>(index)] = weight;
}

// age is left out because it is runtime state, which OnEnable sets back to zero.
void ParticleEffect::Fields(FieldVisitor& visitor) {
  Field(visitor, "startColor", startColor);
  Field(visitor, "lifetime", lifetime);
  Field(visitor, "count", count);
  Field(visitor, "speed", speed);
}

// This only counts time; it does not stop or destroy anything when age passes lifetime.
void ParticleEffect::OnFrame() { age += Time::DeltaTime(); }

void HighlightEffect::Fields(FieldVisitor& visitor) {
  Field(visitor, "outlineColor", outlineColor);
  Field(visitor, "width", width);
}

void HighlightEffect::OnFrame() { pulseAge += Time::DeltaTime(); }

// opacity and fading are not listed, so a visitor does not see a fade in progress.
void WaterBeamEffect::Fields(FieldVisitor& visitor) {
  Field(visitor, "kind", kind);
  Field(visitor, "color", color);
  Field(visitor, "width", width);
  Field(visitor, "fadeDuration", fadeDuration);
}

// Only raises the flag; OnFrame does the fading. A second call during a fade does not restart it,
// because opacity is left alone.
void WaterBeamEffect::StartFadeOut() { fading = true; }

void WaterBeamEffect::OnFrame() {
  if (!fading) return;
  // Each frame takes off its share of the fade: with fadeDuration 2 and a frame of 0.5 seconds,
  // opacity drops by 0.25, so four such frames take it from 1 to 0. A zero or negative duration
  // takes off a full 1 at once, which also avoids dividing by zero.
  opacity -= fadeDuration > 0.0f ? Time::DeltaTime() / fadeDuration : 1.0f;
  if (opacity <= 0.0f) {
    // The last step can overshoot below zero, so opacity is clamped before the object is
    // destroyed.
    opacity = 0.0f;
    GetScene().Destroy(GetSceneObject());
  }
}

void SeaSurface::Fields(FieldVisitor& visitor) {
  Field(visitor, "deepColor", deepColor);
  Field(visitor, "shallowColor", shallowColor);
  Field(visitor, "waveStrength", waveStrength);
}

void BlobShadow::Fields(FieldVisitor& visitor) {
  Field(visitor, "radius", radius);
  Field(visitor, "darkness", darkness);
  Field(visitor, "fadeHeight", fadeHeight);
  Field(visitor, "heightOffset", heightOffset);
}

}  // namespace platform
