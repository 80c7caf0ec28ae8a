/*
 * Recomputes every live particle from its burst's seed and age, keeping no simulation state
 * between calls. The returned reference is to the member list, which the next Expand overwrites.
 */
#include "platform/render/particle_expander.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/render/render_frame.h"

namespace platform {

const std::vector<BillboardParticle>& ParticleExpander::Expand(std::span<const ParticleBurst> bursts) {
  particles_.clear();
  for (const ParticleBurst& burst : bursts) {
    // Rejecting a non-positive lifetime first protects the division below, and progress stays in
    // [0, 1).
    if (burst.lifetime <= 0.0f || burst.age < 0.0f || burst.age >= burst.lifetime) continue;
    const float progress = burst.age / burst.lifetime;
    // Halfway through, alpha is down to 0.25 while size is still 0.75 of the start.
    const float fade = (1.0f - progress) * (1.0f - progress);
    const int count = std::clamp(burst.count, 0, kMaxParticlesPerBurst);
    // Reseeding per burst repeats the same draws each frame, so particles keep their paths.
    Random random(burst.seed);
    for (int i = 0; i < count; ++i) {
      // Directions spread over the upper hemisphere, speeds between half and full.
      const float yaw = random.Range(0.0f, 2.0f * kPi);
      const float rise = random.Range(0.25f, 1.0f);
      const float speed = burst.speed * random.Range(0.5f, 1.0f);
      // Makes the direction unit length: rise 0.6 gives spread 0.8.
      const float spread = std::sqrt(1.0f - rise * rise);
      const Vec3 velocity = Vec3(std::cos(yaw) * spread, rise, std::sin(yaw) * spread) * speed;
      BillboardParticle& particle = particles_.emplace_back();
      particle.position = burst.position + velocity * burst.age +
                          Vec3(0.0f, 0.5f * kGravity * burst.age * burst.age, 0.0f);
      particle.size = burst.size * (1.0f - 0.5f * progress);
      particle.color = Vec4(burst.startColor.r, burst.startColor.g, burst.startColor.b,
                            burst.startColor.a * fade);
    }
  }
  return particles_;
}

}  // namespace platform
