#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "game/match/board_layout.h"
#include "platform/core/random.h"
#include "platform/physics/physics_world.h"

namespace platform {
namespace {

constexpr int kTileLayer = 8;
constexpr float kTileSize = 1.0f;

// The game's board: hex prisms in offset rows with their tops at y = 0, and four thin walls.
void BuildBoard(PhysicsWorld& world, int count) {
  for (int z = 0; z < count; ++z) {
    for (int x = 0; x < count; ++x) {
      ColliderDef def;
      def.shape = Shape::HexPrismFromWidth(kTileSize, 0.5f);
      def.pose.position = Vec3{kTileSize * x - (z % 2 ? 0.5f * kTileSize : 0.0f), -0.25f,
                               kTileSize * z * game::kRowPitch};
      def.layer = kTileLayer;
      world.CreateCollider(def);
    }
  }
  const float maxWidth = kTileSize * count;
  const float maxHeight = maxWidth * game::kRowPitch;
  const Quat sideways = math::FromEulerDegrees(Vec3{0.0f, 90.0f, 0.0f});
  const Pose poses[4] = {{{maxWidth * 0.5f, 0.0f, 0.0f}, math::Identity()},
                         {{maxWidth * 0.5f, 0.0f, maxHeight - 0.5f}, math::Identity()},
                         {{-0.5f, 0.0f, maxHeight * 0.5f}, sideways},
                         {{maxWidth - 0.8f, 0.0f, maxHeight * 0.5f}, sideways}};
  for (int i = 0; i < 4; ++i) {
    ColliderDef wall;
    wall.shape = Shape::Box(Vec3{i < 2 ? maxWidth + 10.0f : maxWidth, 20.0f, 0.0f});
    wall.pose = poses[i];
    world.CreateCollider(wall);
  }
}

Vec3 RandomSpotOnBoard(Random& random, int count, float height) {
  return Vec3{random.Range(0.0f, count - 1.0f), height,
              random.Range(0.0f, (count - 1.0f) * game::kRowPitch)};
}

// A board of `state.range(0)` tiles a side, rays on the column path unless `state.range(1)` is 0,
// and 256 ray origins above the board.
std::vector<Vec3> BuildRayBoard(PhysicsWorld& world, const benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BuildBoard(world, count);
  world.SetColumnRays(state.range(1) != 0);
  Random random(3);
  std::vector<Vec3> origins;
  for (int i = 0; i < 256; ++i) origins.push_back(RandomSpotOnBoard(random, count, 2.0f));
  return origins;
}

// The nozzle ray: straight down from a flying character onto the tile layer. The second
// argument 0 sends the same rays through the general grid walk instead of the column path.
void BM_RaycastDownOntoBoard(benchmark::State& state) {
  PhysicsWorld world;
  const std::vector<Vec3> origins = BuildRayBoard(world, state);
  size_t next = 0;
  for (auto _ : state) {
    auto hit = world.Raycast(origins[next], math::kDown, PhysicsWorld::kInfinity, 1u << kTileLayer);
    benchmark::DoNotOptimize(hit);
    next = (next + 1) & 255;
  }
}
BENCHMARK(BM_RaycastDownOntoBoard)
    ->ArgNames({"board", "column"})
    ->Args({10, 1})
    ->Args({10, 0})
    ->Args({100, 1})
    ->Args({100, 0});

// The nozzle's look-down as the game casts it: one walk for the tile layer and for anything.
void BM_RaycastEachDownOntoBoard(benchmark::State& state) {
  PhysicsWorld world;
  const std::vector<Vec3> origins = BuildRayBoard(world, state);
  const uint32_t masks[2] = {1u << kTileLayer, PhysicsWorld::kAllLayers};
  std::optional<RayHit> hits[2];
  size_t next = 0;
  for (auto _ : state) {
    world.RaycastEach(origins[next], math::kDown, PhysicsWorld::kInfinity, masks, hits);
    benchmark::DoNotOptimize(hits);
    next = (next + 1) & 255;
  }
}
BENCHMARK(BM_RaycastEachDownOntoBoard)
    ->ArgNames({"board", "column"})
    ->Args({10, 1})
    ->Args({10, 0});

// The player's capsule walking on the tiles into a wall (tiles below, wall at the side).
void BM_CapsuleMoveAmongTilesAndWalls(benchmark::State& state) {
  PhysicsWorld world;
  BuildBoard(world, 100);
  ColliderDef def;
  def.shape = Shape::Capsule(2.0f, 0.5f);
  def.pose.position = Vec3{3.0f, 1.0f, 1.0f};
  const ColliderId capsule = world.CreateCollider(def);
  int step = 0;
  for (auto _ : state) {
    // Along the near wall, pressing into it, back and forth so the tiles under it change.
    const float along = (step++ / 50) % 2 ? -0.2f : 0.2f;
    auto move = world.MoveCapsule(capsule, Vec3{along, -0.098f, -0.1f});
    benchmark::DoNotOptimize(move);
  }
}
BENCHMARK(BM_CapsuleMoveAmongTilesAndWalls);

// One physics step of a big match: 50 bodies (half walking on the tiles under gravity, half
// flying at height 2) and 150 gallon triggers lying on the tiles.
void BM_StepBodiesAndTriggers(benchmark::State& state) {
  constexpr int kCount = 100;
  PhysicsWorld world;
  BuildBoard(world, kCount);
  Random random(9);
  for (int i = 0; i < 50; ++i) {
    const bool flying = i % 2 == 1;
    ColliderDef def;
    def.shape = (i % 4 < 2) ? Shape::Capsule(1.6f, 0.4f) : Shape::Sphere(0.45f);
    def.pose.position = RandomSpotOnBoard(random, kCount, flying ? 2.0f : 0.8f);
    const ColliderId id = world.CreateCollider(def);
    BodyDef body;
    body.useGravity = !flying;
    body.velocity = Vec3{random.Range(-3.0f, 3.0f), 0.0f, random.Range(-3.0f, 3.0f)};
    world.AddBody(id, body);
  }
  for (int i = 0; i < 150; ++i) {
    ColliderDef gallon;
    gallon.shape = Shape::Box(Vec3{0.6f});
    gallon.pose.position = RandomSpotOnBoard(random, kCount, 0.25f);
    gallon.isTrigger = true;
    world.CreateCollider(gallon);
  }
  for (int warm = 0; warm < 10; ++warm) world.Step(0.02f);
  for (auto _ : state) {
    auto events = world.Step(0.02f);
    benchmark::DoNotOptimize(events);
  }
}
BENCHMARK(BM_StepBodiesAndTriggers);

}  // namespace
}  // namespace platform
