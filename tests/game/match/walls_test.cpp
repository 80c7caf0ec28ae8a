// The board's walls hold every character: the player driven at each wall and corner from many
// angles and at many speeds, flying, on foot, lifted by a refill at the edge, and squeezed
// against the wall by a rival's body, on a slow machine that runs several physics steps a frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/characters/player_controller.h"
#include "platform/physics/components/sphere_collider.h"
#include "tests/game/game_test_scene.h"

namespace game {
namespace {

using platform::Vec2;
using platform::Vec3;

// Every physics step: how far any watched root has stood outside the walls, at worst.
class WallWatch : public platform::Component {
 public:
  const char* TypeName() const override { return "WallWatch"; }
  void OnPhysicsStep() override {
    const GridGenerator* board = GridGenerator::Live();
    if (!board || !board->Built()) return;
    const GridGenerator::Rect walls = board->InsideWalls();
    for (const platform::Transform* root : roots) {
      const Vec3 p = root->Position();
      const float outside = std::max({walls.minX - p.x, p.x - walls.maxX, walls.minZ - p.z,
                                      p.z - walls.maxZ, 0.0f});
      if (outside > worst) {
        worst = outside;
        where = p;
      }
    }
  }
  std::vector<const platform::Transform*> roots;
  float worst = 0.0f;
  Vec3 where{0.0f};
};

// A rival's root that keeps close to the player on the board side, `gap` short of it along the
// drive, at flight height: it moves there straight at a fixed speed every physics step, as a
// rival's state moves its root. A player lifted at the wall rises into it.
class Pusher : public platform::Component {
 public:
  const char* TypeName() const override { return "Pusher"; }
  void OnPhysicsStep() override {
    if (!target) return;
    Vec3 goal = target->Position() - Vec3(direction.x, 0.0f, direction.y) * gap;
    goal.y = WaterJet::kFlightHeight;
    platform::Transform& self = GetTransform();
    self.SetPosition(platform::math::MoveTowards(self.Position(), goal,
                                                 speed * platform::Time::DeltaTime()));
  }
  const platform::Transform* target = nullptr;
  Vec2 direction{0.0f};
  float gap = 0.3f;
  float speed = 3.0f;
};

enum class Mode { Flying, OnFoot, Refill };

struct WallCase {
  const char* name;
  Vec2 normal;  // outward, toward the wall (corners: both walls)
};

class WallsTest : public test_kit::MatchScene {
 protected:
  static constexpr float kFrame = 0.1f;  // five physics steps of 0.02 s in every frame

  void StartScene(Mode mode, bool squeezed, int boardSize) {
    board_ = boardSize;
    options.boardSize = boardSize;
    options.withHud = false;
    options.withPlayerMovement = true;
    options.opponentBodies = true;
    options.player.position = Center(2.0f);
    // The rival waits far off unless it squeezes.
    options.opponents = {{"Rival", {4.5f, 2.0f, 4.0f}, {0.9f, 0.1f, 0.1f, 1.0f}}};
    Build();
    // The game's player capsule: 1.2 high, 0.35 round, its foot at the root.
    auto* capsule = player.root->GetSceneObject().GetComponent<platform::CharacterCapsule>();
    capsule->height = 1.2f;
    capsule->radius = 0.35f;
    capsule->center = Vec3(0.0f, 0.6f, 0.0f);
    capsule->RefreshShape();
    opponents[0].root->GetSceneObject().GetComponent<platform::SphereCollider>()->center =
        Vec3(0.0f, 0.5f, 0.0f);
    // The player's control, as in the game: it keeps the capsule switched on while controllable.
    control = &player.root->GetSceneObject().AddComponent<PlayerController>();
    control->controllable = true;
    watch = &ActiveScene().CreateObject("watch").AddComponent<WallWatch>();
    pusher = &opponents[0].root->GetSceneObject().AddComponent<Pusher>();
    // The rival only crowds the player; its water does not end the drive.
    opponents[0].record->SetEnabled(false);
    SetSteps(kFrame, kStep);
    StepFrames(1);
    Play();
    mode_ = mode;
    squeezed_ = squeezed;
  }

  Vec3 Center(float height) const {
    const float n = static_cast<float>(board_);
    return Vec3(n * 0.5f - 0.5f, height, n * kRowPitch * 0.5f - 0.25f);
  }

  // Runs one drive from the board's centre along `direction` at `speed` for `seconds`.
  void Drive(Vec2 direction, float speed, float seconds) {
    if (mode_ == Mode::Flying) {
      if (!player.jet->ActiveJet()) player.jet->ActivateJet();
      Place(player, Center(2.0f));
    } else {
      if (player.jet->ActiveJet()) RunDry(player);
      RemoveGallons();  // no pickup on the way: the refill comes where the test says
      Place(player, Center(0.3f));
    }
    pusher->target = squeezed_ ? player.root : nullptr;
    pusher->direction = direction;
    watch->roots = {player.root};
    if (squeezed_) watch->roots.push_back(opponents[0].root);
    Vec3 rivalStart = player.root->Position() - Vec3(direction.x, 0.0f, direction.y);
    rivalStart.y = WaterJet::kFlightHeight;
    const GridGenerator::Rect room = board->InsideWalls().Inset(0.5f);  // the rival starts inside
    rivalStart.x = std::clamp(rivalStart.x, room.minX, std::max(room.minX, room.maxX));
    rivalStart.z = std::clamp(rivalStart.z, room.minZ, std::max(room.minZ, room.maxZ));
    Place(opponents[0], squeezed_ ? rivalStart : Vec3(-20.0f, 2.0f, -20.0f));
    control->walkSpeed = speed;
    control->maxSpeed = speed;
    player.movement->SetWalkSpeed(speed);
    player.movement->m_RunSpeed = speed;
    player.movement->SetInput(direction);
    bool refilled = false;
    for (float t = 0.0f; t < seconds; t += kFrame) {
      StepFrames(1);
      // At the wall, take off again as a gallon pickup would, and keep pressing on.
      if (mode_ == Mode::Refill && !refilled && t > seconds * 0.6f) {
        player.jet->ActivateJet();
        refilled = true;
      }
    }
    player.movement->SetInput(Vec2(0.0f));
  }

  void RemoveGallons() {
    for (platform::SceneObject* root : ActiveScene().Roots()) {
      if (root->Name() == "Gallon") ActiveScene().Destroy(*root);
    }
    StepFrames(1);
  }

  PlayerController* control = nullptr;
  WallWatch* watch = nullptr;
  Pusher* pusher = nullptr;
  int board_ = 6;
  Mode mode_ = Mode::Flying;
  bool squeezed_ = false;
};

struct ModeCase {
  const char* name;
  Mode mode;
  bool squeezed;
  int board = 6;
};

TEST_F(WallsTest, HoldEveryCharacterAtEveryWallAngleAndSpeed) {
  const ModeCase modes[] = {
      {"flying", Mode::Flying, false},          {"on foot", Mode::OnFoot, false},
      {"refill at the edge", Mode::Refill, false}, {"flying, squeezed", Mode::Flying, true},
      {"on foot, squeezed", Mode::OnFoot, true}, {"refill, squeezed", Mode::Refill, true},
      // Two characters barely fit: each is pressed against the walls by the other.
      {"2 x 2 board, flying, squeezed", Mode::Flying, true, 2},
      {"2 x 2 board, refill, squeezed", Mode::Refill, true, 2},
  };
  const float r = std::sqrt(0.5f);
  const WallCase walls[] = {
      {"near", {0, -1}},       {"far", {0, 1}},          {"left", {-1, 0}},
      {"right", {1, 0}},       {"near left", {-r, -r}},  {"near right", {r, -r}},
      {"far left", {-r, r}},   {"far right", {r, r}},
  };
  const float angles[] = {-70.0f, -35.0f, 0.0f, 35.0f, 70.0f};  // degrees off the wall's normal
  const float speeds[] = {4.5f, 7.0f, 40.0f};
  for (const ModeCase& mode : modes) {
    SCOPED_TRACE(mode.name);
    StartScene(mode.mode, mode.squeezed, mode.board);
    for (const WallCase& wall : walls) {
      for (float angle : angles) {
        for (float speed : speeds) {
          const float a = angle * platform::kDegToRad;
          const Vec2 direction(wall.normal.x * std::cos(a) - wall.normal.y * std::sin(a),
                               wall.normal.x * std::sin(a) + wall.normal.y * std::cos(a));
          watch->worst = 0.0f;
          Drive(direction, speed, 3.0f);
          EXPECT_EQ(watch->worst, 0.0f)
              << wall.name << " wall, " << angle << " degrees, speed " << speed
              << ": a root stood outside at (" << watch->where.x << ", " << watch->where.y
              << ", " << watch->where.z << ")";
        }
      }
    }
  }
}

}  // namespace
}  // namespace game
