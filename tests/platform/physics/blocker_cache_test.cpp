// Movers keep the fixed colliders near them from step to step. Whatever happens to a fixed
// collider after that, the next moves must come out exactly as in a world that never moved
// anything before the change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/physics/physics_world.h"
#include "tests/platform/physics/physics_test_board.h"

namespace platform {
namespace {

constexpr int kHiddenLayer = 5;
constexpr float kStep = 0.02f;
const Vec3 kWallAt{3.0f, 1.0f, 1.5f};

// A board, a wall standing on it, a capsule pressing into the wall's side, a ball resting on
// the wall's top and a box parked far away. The capsule's mask leaves out kHiddenLayer. `all`
// lists every collider made, in the order made.
struct WalledBoard {
  explicit WalledBoard(PhysicsWorld& world) {
    all = physics_test::BuildBoard(world, 6).tiles;
    wall = Add(world, Shape::Box(Vec3{0.2f, 2.0f, 4.0f}), kWallAt);
    capsule = Add(world, Shape::Capsule(1.6f, 0.4f), Vec3{2.4f, 0.8f, 1.5f});
    world.SetCollisionMask(capsule, ~(1u << kHiddenLayer));
    world.SetCharacterSettings(capsule, CharacterSettings{45.0f, 0.02f});
    ball = Add(world, Shape::Sphere(0.25f), kWallAt + Vec3{0.0f, 1.3f, 0.0f});
    world.AddBody(ball);
    parked = Add(world, Shape::Box(Vec3{0.2f, 2.0f, 4.0f}), Vec3{40.0f, 1.0f, 1.5f});
  }
  ColliderId Add(PhysicsWorld& world, const Shape& shape, const Vec3& at) {
    ColliderDef def;
    def.shape = shape;
    def.pose.position = at;
    all.push_back(world.CreateCollider(def));
    return all.back();
  }
  std::vector<ColliderId> all;
  ColliderId wall, capsule, ball, parked;
};

// A world holding what `source` holds now, at the same indices, that has never moved anything.
void CopyState(PhysicsWorld& source, const std::vector<ColliderId>& made, PhysicsWorld& copy) {
  std::vector<ColliderId> byIndex(made);
  std::sort(byIndex.begin(), byIndex.end(),
            [](ColliderId a, ColliderId b) { return a.index < b.index; });
  std::vector<ColliderId> placeholders;
  uint32_t next = 0;
  for (const ColliderId id : byIndex) {
    if (id.index < next || !source.IsValid(id)) continue;  // a destroyed id whose slot was reused
    for (; next < id.index; ++next) placeholders.push_back(copy.CreateCollider(ColliderDef{}));
    const ColliderId made = copy.CreateCollider(source.Get(id));
    ++next;
    if (source.HasBody(id)) copy.AddBody(made, source.GetBody(id));
    if (source.Get(id).shape.type == ShapeType::Capsule) {
      copy.SetCharacterSettings(made, source.GetCharacterSettings(id));
    }
  }
  for (const ColliderId placeholder : placeholders) copy.DestroyCollider(placeholder);
}

const Vec3 kPush{0.05f, -0.1f, 0.0f};  // into the wall, and down onto the tiles
const Vec3 kInFront = kWallAt - Vec3{0.35f, 0.0f, 0.0f};

// Pressing into the wall; with `shuffle`, also a little sideways and back, so that the capsule
// never stands still and yet stays where it is.
void Walk(PhysicsWorld& world, const WalledBoard& scene, int steps, bool shuffle = false) {
  for (int i = 0; i < steps; ++i) {
    const float sideways = shuffle ? (i % 2 == 0 ? 0.02f : -0.02f) : 0.0f;
    world.MoveCapsule(scene.capsule, kPush + Vec3{0.0f, 0.0f, sideways});
    world.Step(kStep);
  }
}

struct Change {
  const char* name;
  std::function<void(PhysicsWorld&, WalledBoard&)> apply;
};

void ExpectSameMove(const CapsuleMove& a, const CapsuleMove& b) {
  EXPECT_EQ(a.moved, b.moved);
  EXPECT_EQ(a.flags, b.flags);
  ASSERT_EQ(a.contacts.size(), b.contacts.size());
  for (size_t i = 0; i < a.contacts.size(); ++i) {
    EXPECT_EQ(a.contacts[i].other.index, b.contacts[i].other.index);
    EXPECT_EQ(a.contacts[i].point, b.contacts[i].point);
    EXPECT_EQ(a.contacts[i].normal, b.contacts[i].normal);
  }
}

TEST(BlockerCache, ChangesToFixedCollidersReachMoversThatCachedThem) {
  using Scene = WalledBoard;
  const Change changes[] = {
      {"wall disabled", [](PhysicsWorld& w, Scene& s) { w.SetEnabled(s.wall, false); }},
      {"wall destroyed", [](PhysicsWorld& w, Scene& s) { w.DestroyCollider(s.wall); }},
      {"wall moved away", [](PhysicsWorld& w, Scene& s) { w.SetPosition(s.wall, Vec3{40, 1, 9}); }},
      {"wall moved closer", [](PhysicsWorld& w, Scene& s) { w.SetPosition(s.wall, kInFront); }},
      {"wall on a layer the capsule ignores",
       [](PhysicsWorld& w, Scene& s) { w.SetLayer(s.wall, kHiddenLayer); }},
      {"wall turned trigger", [](PhysicsWorld& w, Scene& s) { w.SetTrigger(s.wall, true); }},
      {"wall shrunk",
       [](PhysicsWorld& w, Scene& s) { w.SetShape(s.wall, Shape::Box(Vec3{0.2f, 0.5f, 4.0f})); }},
      {"wall given a kinematic body",
       [](PhysicsWorld& w, Scene& s) { w.AddBody(s.wall, BodyDef{Vec3{0.0f}, false, true}); }},
      {"new wall in front",
       [](PhysicsWorld& w, Scene& s) { s.Add(w, Shape::Box(Vec3{0.2f, 2.0f, 4.0f}), kInFront); }},
      {"parked box moved in front", [](PhysicsWorld& w, Scene& s) { w.SetPosition(s.parked, kInFront); }},
      {"parked box moved in front, then left to settle while the capsule shuffles",
       [](PhysicsWorld& w, Scene& s) {
         w.SetPosition(s.parked, kInFront);
         Walk(w, s, 60, true);
       }},
      {"many moved at once, one more step, then the parked box in front",
       [](PhysicsWorld& w, Scene& s) {
         for (size_t i = 0; i < 36; ++i) {
           w.SetPosition(s.all[i], w.Get(s.all[i]).pose.position + Vec3{0.0f, 0.01f, 0.0f});
         }
         Walk(w, s, 1);
         w.SetPosition(s.parked, kInFront);
       }},
      // Triggers and disabled colliders are in no cache; once they can block, they must.
      {"trigger moved in front, then made solid",
       [](PhysicsWorld& w, Scene& s) {
         w.SetTrigger(s.parked, true);
         Walk(w, s, 2);
         w.SetPosition(s.parked, kInFront);
         Walk(w, s, 2);
         w.SetTrigger(s.parked, false);
       }},
      {"disabled box moved in front, then enabled",
       [](PhysicsWorld& w, Scene& s) {
         w.SetEnabled(s.parked, false);
         Walk(w, s, 2);
         w.SetPosition(s.parked, kInFront);
         Walk(w, s, 2);
         w.SetEnabled(s.parked, true);
       }},
      {"box moved in front, disabled, left to settle while the capsule shuffles, then enabled",
       [](PhysicsWorld& w, Scene& s) {
         w.SetPosition(s.parked, kInFront);
         w.SetEnabled(s.parked, false);
         Walk(w, s, 60, true);
         w.SetEnabled(s.parked, true);
       }},
      {"new trigger in front, then made solid",
       [](PhysicsWorld& w, Scene& s) {
         const ColliderId box = s.Add(w, Shape::Box(Vec3{0.2f, 2.0f, 4.0f}), kInFront + Vec3{0, 0, 9});
         w.SetTrigger(box, true);
         w.SetPosition(box, kInFront);
         Walk(w, s, 2);
         w.SetTrigger(box, false);
       }},
      {"trigger destroyed and its slot reused by a wall in front",
       [](PhysicsWorld& w, Scene& s) {
         w.SetTrigger(s.parked, true);
         Walk(w, s, 2);
         w.DestroyCollider(s.parked);
         s.Add(w, Shape::Box(Vec3{0.2f, 2.0f, 4.0f}), kInFront);
       }},
      {"another capsule walks in between",
       [](PhysicsWorld& w, Scene& s) {
         const ColliderId other = s.Add(w, Shape::Capsule(1.6f, 0.3f), Vec3{2.75f, 0.8f, 3.5f});
         for (int i = 0; i < 5; ++i) w.MoveCapsule(other, Vec3{0.0f, 0.0f, -0.4f});
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    PhysicsWorld warm;
    WalledBoard scene(warm);
    Walk(warm, scene, 20);
    change.apply(warm, scene);
    // The same state, in a world with no history to remember.
    PhysicsWorld fresh;
    CopyState(warm, scene.all, fresh);

    for (int i = 0; i < 15; ++i) {
      SCOPED_TRACE(i);
      const CapsuleMove a = warm.MoveCapsule(scene.capsule, kPush);
      const CapsuleMove b = fresh.MoveCapsule(ColliderId{scene.capsule.index, 1}, kPush);
      ExpectSameMove(a, b);
      warm.Step(kStep);
      fresh.Step(kStep);
      const ColliderId freshBall{scene.ball.index, 1};
      EXPECT_EQ(warm.Get(scene.ball).pose.position, fresh.Get(freshBall).pose.position);
      EXPECT_EQ(warm.GetBody(scene.ball).velocity, fresh.GetBody(freshBall).velocity);
    }
  }
}

}  // namespace
}  // namespace platform
