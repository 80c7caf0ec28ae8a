#pragma once

#include <span>
#include <vector>

#include "platform/core/math.h"

namespace platform {

struct ParticleBurst;

// One camera-facing particle square as the GPU reads it.
struct BillboardParticle {
  Vec3 position{0.0f};
  float size = 0.0f;
  Vec4 color{1.0f};
};
static_assert(sizeof(BillboardParticle) == 32, "BillboardParticle is uploaded as is");

// Turns particle bursts into billboards for their current age. A burst's particles fly out
// upward from its position in directions drawn from its seed, fall under gravity, shrink and
// fade to nothing at the end of its lifetime, so the same burst at the same age always looks
// the same.
class ParticleExpander {
 public:
  static constexpr float kGravity = -6.0f;  // units per second², pulls the particles down
  static constexpr int kMaxParticlesPerBurst = 64;

  const std::vector<BillboardParticle>& Expand(std::span<const ParticleBurst> bursts);
  const std::vector<BillboardParticle>& Particles() const { return particles_; }

 private:
  std::vector<BillboardParticle> particles_;
};

}  // namespace platform
