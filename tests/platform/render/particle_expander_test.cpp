/*
 * Checks how bursts expand into billboard particles depending on age, lifetime, count and seed. A
 * helper makes a 12-particle burst with a lifetime of one second, and the tests vary its fields
 * before handing it to Expand. Each test keeps one expander across its calls, so reuse of the
 * expander is exercised as well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/particle_expander.h"
#include "platform/render/render_frame.h"

namespace platform {
namespace {

ParticleBurst Burst(float age, uint32_t seed = 5) {
  ParticleBurst burst;
  burst.position = Vec3(3, 1, 2);
  burst.startColor = {1.0f, 0.2f, 0.1f, 0.8f};
  burst.age = age;
  burst.lifetime = 1.0f;
  burst.seed = seed;
  burst.count = 12;
  return burst;
}

TEST(ParticleExpander, ABurstStartsAtItsPointAndFadesOutOverItsLifetime) {
  ParticleExpander expander;
  std::vector<ParticleBurst> bursts = {Burst(0.0f)};
  const auto& start = expander.Expand(bursts);
  ASSERT_EQ(start.size(), 12u);
  for (const BillboardParticle& p : start) {
    EXPECT_EQ(p.position, Vec3(3, 1, 2));
    EXPECT_EQ(p.color, Vec4(1.0f, 0.2f, 0.1f, 0.8f));  // the start colour
  }
  // Starts above the burst's own alpha of 0.8; after the first step each age must be strictly
  // fainter than the one before.
  float previousAlpha = 1.0f;
  for (float age : {0.2f, 0.5f, 0.9f}) {
    bursts[0].age = age;
    const auto& later = expander.Expand(bursts);
    ASSERT_EQ(later.size(), 12u);
    EXPECT_LT(later[0].color.a, previousAlpha);
    previousAlpha = later[0].color.a;
    for (const BillboardParticle& p : later) EXPECT_GT(glm::distance(p.position, Vec3(3, 1, 2)), 0.0f);
  }
}

TEST(ParticleExpander, NothingOutsideALiveBurst) {
  struct Case {
    const char* name;
    float age;
    float lifetime;
    int count;
  };
  // A burst is live while 0 <= age < lifetime: at age 1.0 of 1.0 it is already over, though at age
  // 0 it shows all its particles.
  const Case cases[] = {
      {"over", 1.0f, 1.0f, 12}, {"not started", -0.1f, 1.0f, 12},
      {"no lifetime", 0.0f, 0.0f, 12}, {"no particles", 0.5f, 1.0f, 0},
  };
  ParticleExpander expander;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleBurst burst = Burst(c.age);
    burst.lifetime = c.lifetime;
    burst.count = c.count;
    EXPECT_TRUE(expander.Expand(std::vector<ParticleBurst>{burst}).empty());
  }
  ParticleBurst crowded = Burst(0.5f);
  crowded.count = 100000;
  // Too large a count is cut down to the limit, not refused.
  EXPECT_EQ(expander.Expand(std::vector<ParticleBurst>{crowded}).size(),
            static_cast<size_t>(ParticleExpander::kMaxParticlesPerBurst));
}

TEST(ParticleExpander, TheSeedFixesTheDirections) {
  ParticleExpander expander;
  // The results are copied into vectors of their own, so a later Expand call cannot change what is
  // compared.
  const std::vector<BillboardParticle> first = expander.Expand(std::vector<ParticleBurst>{Burst(0.3f, 7)});
  const std::vector<BillboardParticle> again = expander.Expand(std::vector<ParticleBurst>{Burst(0.3f, 7)});
  const std::vector<BillboardParticle> other = expander.Expand(std::vector<ParticleBurst>{Burst(0.3f, 8)});
  EXPECT_EQ(first[4].position, again[4].position);
  EXPECT_NE(first[4].position, other[4].position);
}

}  // namespace
}  // namespace platform
