#include "game/presentation/camera_framing.h"

#include <algorithm>
#include <cmath>

#include "game/match/grid_generator.h"
#include "game/presentation/camera_follow.h"
#include "platform/render/components/camera.h"
#include "platform/scene/scene.h"

namespace game {

using platform::Vec3;

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

void CameraFraming::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "playerScreenHeight", playerScreenHeight);
  Field(visitor, "boardWidthShare", boardWidthShare);
  Field(visitor, "maxDepth", maxDepth);
  Field(visitor, "playerHeight", playerHeight);
}

Vec3 CameraFraming::Offset(float aspect, float boardWidth, float sceneDepth) const {
  const platform::Camera* camera = GetComponent<platform::Camera>();
  const float halfHeight = std::tan((camera ? camera->fieldOfView : 60.0f) * 0.5f * kDegToRad);
  const float halfWidth = halfHeight * std::max(aspect, 1e-3f);
  // The player's direction from the camera: below the view's centre by the chosen share.
  const float screenY = 2.0f * std::clamp(playerScreenHeight, 0.0f, 1.0f) - 1.0f;
  const platform::Transform& view = GetTransform();
  const Vec3 toPlayer = view.Forward() + view.Up() * (screenY * halfHeight);
  // Far enough back for the board's width, never closer than the scene put it.
  const float fitDepth = boardWidth * boardWidthShare / (2.0f * halfWidth);
  const float depth = std::min(std::max(sceneDepth, fitDepth), std::max(maxDepth, sceneDepth));
  return -toPlayer * depth;  // toPlayer has unit depth along the view
}

Vec3 CameraFraming::FramedOffset(float aspect, float boardWidth, float sceneDepth, const platform::Quat& rotation,
                                  const platform::Camera* camera) {
  const float fieldOfView = camera ? camera->fieldOfView : 60.0f;
  const bool same = framed_.valid && framed_.aspect == aspect && framed_.boardWidth == boardWidth &&
                    framed_.sceneDepth == sceneDepth && framed_.rotation == rotation &&
                    framed_.fieldOfView == fieldOfView && framed_.playerScreenHeight == playerScreenHeight &&
                    framed_.boardWidthShare == boardWidthShare && framed_.maxDepth == maxDepth;
  if (!same) {
    framed_ = {true,     aspect,   boardWidth, sceneDepth, rotation, fieldOfView, playerScreenHeight, boardWidthShare,
               maxDepth, Offset(aspect, boardWidth, sceneDepth)};
  }
  return framed_.offset;
}

Vec3 CameraFraming::FollowedPoint(const CameraFollow& follow) const {
  // The followed sources of each axis, with the player's assumed height on the vertical one
  // (the vertical source may be the board, so that landing does not pull the camera down).
  if (const platform::Transform* target = follow.target.Live()) {
    Vec3 point = target->Position();
    point.y = playerHeight;
    return point;
  }
  return GetTransform().Position() - follow.initialDifference;
}

void CameraFraming::OnLateFrame() {
  // It only feeds the follow, which a headless scene leaves still.
  if (GetScene().Headless()) {
    StopTicking(Tick::LateFrame);
    return;
  }
  CameraFollow* follow = follow_.Of(GetSceneObject());
  const GridGenerator* board = GridGenerator::Live();
  if (!follow || !follow->target || !board || !board->Built()) return;
  const platform::Camera* camera = camera_.Of(GetSceneObject());
  const float aspect = camera ? camera->Aspect() : 1.0f;
  // The follow adds its offsets to the difference measured at start from its sources; the
  // vertical source may stand lower than the player (the board), which the offset makes up.
  const Vec3 followed = FollowedPoint(*follow);
  Vec3 source = followed;
  if (const platform::Transform* y = follow->targetByAxis ? follow->targetY.Live() : nullptr) source.y = y->Position().y;
  const Vec3 sceneDifference = follow->initialDifference + source - followed;
  // The scene's arrangement: the depth of the player in front of the camera.
  const platform::Quat rotation = GetTransform().Rotation();
  const float sceneDepth = std::max(-glm::dot(sceneDifference, rotation * platform::math::kForward), 0.1f);
  const Vec3 wanted = FramedOffset(aspect, board->MaxWidth(), sceneDepth, rotation, camera);
  const Vec3 offset = wanted - sceneDifference;
  follow->offsetX = offset.x;
  follow->offsetY = offset.y;
  follow->offsetZ = offset.z;
  if (!placed_) {
    placed_ = true;
    Vec3 position = GetTransform().Position();
    const Vec3 goal = followed + wanted;
    const bool frozen[3] = {follow->freezeX, follow->freezeY, follow->freezeZ};
    for (int axis = 0; axis < 3; ++axis) {
      if (!frozen[axis]) position[axis] = goal[axis];
    }
    GetTransform().SetPosition(position);
  }
}

}  // namespace game
