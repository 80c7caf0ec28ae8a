#pragma once

#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_system.h"
#include "platform/scene/scene_template.h"

namespace platform {
class ParticleEffect;
class Scene;
}  // namespace platform

namespace game {

// Plays one-shot effects (bursts of particles) from templates. A copy whose time is up is
// switched off and kept for the next burst of the same template instead of being destroyed, so
// a running match spawns an effect only when more of them show at once than ever before. A
// headless scene plays none: nothing would draw them.
class EffectPool : public platform::SceneSystem {
 public:
  // Room for more copies than a match shows, so records of new copies never move the list.
  explicit EffectPool(platform::Scene& scene) : scene_(scene) { copies_.reserve(kCopyRoom); }

  // A copy of `source` shown at `position` for `lifetime` seconds (its particles as the template
  // sets them), from the pool of `scene`; nullptr in a headless scene, which builds no pool.
  static platform::SceneObject* Play(platform::Scene& scene, const platform::SceneTemplate& source,
                                     const platform::Vec3& position, float lifetime);
  platform::SceneObject* Play(const platform::SceneTemplate& source, const platform::Vec3& position,
                              float lifetime);

  // Room for `copies` more copies of `source` showing at once, made while the scene loads so the
  // bursts in play build into it; nothing in a headless scene.
  static void Provide(platform::Scene& scene, const platform::SceneTemplate& source, size_t copies);

  // Switches off the copies whose time is up.
  void EndFrame() override;

 private:
  struct Copy {
    const platform::SceneTemplate* source = nullptr;
    platform::Ref<platform::SceneObject> object;
    platform::Ref<platform::ParticleEffect> particles;
    platform::Color templateColor;  // the burst's colour as spawned, restored on reuse
    double until = 0.0;             // scene time its showing ends
    bool showing = false;
  };

  Copy* IdleCopyOf(const platform::SceneTemplate& source);
  Copy& Spawn(const platform::SceneTemplate& source);

  static constexpr size_t kCopyRoom = 256;
  platform::Scene& scene_;
  size_t provided_ = 0;  // copies the scene said may show at once
  std::vector<Copy> copies_;
};

}  // namespace game
