/*
 * Each record in copies_ ties a template to one spawned copy and the scene time at which its
 * showing ends. Play takes an idle copy of the same template or has Spawn make one, and EndFrame
 * frees those that have expired. Pointers into the list hold only until it grows, so they are used
 * at once and not kept.
 */
#include "game/presentation/effect_pool.h"

#include "platform/render/components/particle_effect.h"
#include "platform/scene/scene.h"
#include "platform/scene/spawn_pool.h"

namespace game {

platform::SceneObject* EffectPool::Play(platform::Scene& scene, const platform::SceneTemplate& source,
                                        const platform::Vec3& position, float lifetime) {
  return scene.Headless() ? nullptr : scene.System<EffectPool>().Play(source, position, lifetime);
}

platform::SceneObject* EffectPool::Play(const platform::SceneTemplate& source, const platform::Vec3& position,
                                        float lifetime) {
  if (scene_.Headless()) return nullptr;
  Copy* copy = IdleCopyOf(source);
  if (copy) {
    // The caller gets the live object and may have tinted its particles, so reuse puts the spawn
    // colour back. Colour and place are set before activation, so the restarted burst begins with
    // both.
    if (platform::ParticleEffect* particles = copy->particles.Live()) particles->startColor = copy->templateColor;
    copy->object->GetTransform().SetPosition(position);
    copy->object->SetActive(true);  // the burst starts again (its age is reset on enable)
  } else {
    copy = &Spawn(source);
    copy->object->GetTransform().SetPosition(position);
  }
  copy->showing = true;
  copy->until = scene_.SceneTime() + static_cast<double>(lifetime);
  return copy->object.Live();
}

void EffectPool::Provide(platform::Scene& scene, const platform::SceneTemplate& source, size_t copies) {
  if (scene.Headless()) return;
  EffectPool& pool = scene.System<EffectPool>();
  // Requests add up over all templates because they share one list: 200 and then 120 copies
  // reserve 320 records, beyond the initial 256.
  pool.provided_ += copies;
  pool.copies_.reserve(pool.provided_);
  platform::SpawnPool::Provide(scene, source, copies);
}

void EffectPool::EndFrame() {
  const double now = scene_.SceneTime();
  for (Copy& copy : copies_) {
    // A showing of 1.5 seconds begun at time 10 ends in the first call at or after 11.5.
    if (!copy.showing || copy.until > now) continue;
    copy.showing = false;
    if (platform::SceneObject* object = copy.object.Live()) object->SetActive(false);
  }
}

EffectPool::Copy* EffectPool::IdleCopyOf(const platform::SceneTemplate& source) {
  for (Copy& copy : copies_) {
    // Templates are matched by address, so an equal template held elsewhere gets copies of its
    // own.
    if (copy.source == &source && !copy.showing && copy.object.Live()) return &copy;
  }
  return nullptr;
}

EffectPool::Copy& EffectPool::Spawn(const platform::SceneTemplate& source) {
  // Through the spawn pool: copies kept to a scene's end serve the next scene's bursts.
  platform::SceneObject& object = platform::SpawnPool::Spawn(scene_, source);
  Copy copy;
  copy.source = &source;
  copy.object = platform::Ref<platform::SceneObject>(&object);
  if (auto* particles = object.GetComponentInChildren<platform::ParticleEffect>(true)) {
    copy.particles = platform::Ref<platform::ParticleEffect>(particles);
    copy.templateColor = particles->startColor;
  }
  // A copy whose object was destroyed meanwhile (the scene is ending) makes room.
  for (Copy& old : copies_) {
    if (!old.object.Live()) {
      old = copy;
      return old;
    }
  }
  copies_.push_back(copy);
  return copies_.back();
}

}  // namespace game
