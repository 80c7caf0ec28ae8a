#pragma once

#include "game/presentation/camera_follow.h"
#include "platform/assets/field_visitor.h"
#include "platform/core/math.h"
#include "platform/render/components/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/kept_component.h"

namespace game {

// Fits the follow camera's view to the screen's shape. The camera keeps its rotation; its offset
// from the followed point is chosen so that the player sits at `playerScreenHeight` of the screen
// (the land ahead of it fills the rest) and, on narrow screens, so far back that
// `boardWidthShare` of the board's width is in view at the player's depth. It never comes closer
// than the scene's own arrangement. The result goes into the follow camera's offsets, which the
// follow eases toward like any other offset change; on the first frame the camera is put there
// at once. Sits on the camera's object beside CameraFollow.
class CameraFraming : public platform::Component {
 public:
  static constexpr const char* kTypeName = "CameraFraming";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnLateFrame() override;

  // The camera's offset from the followed player position that the framing asks for, for a
  // screen `aspect` (width / height) wide and a board `boardWidth` units wide; `sceneDepth` is
  // the player's depth in the scene's own arrangement.
  platform::Vec3 Offset(float aspect, float boardWidth, float sceneDepth) const;

  // Editor-set.
  float playerScreenHeight = 0.33f;  // share of the screen height from the bottom
  float boardWidthShare = 0.85f;     // share of the board's width kept in view on narrow screens
  float maxDepth = 40.0f;            // units; the camera goes no farther back for huge boards
  float playerHeight = 2.0f;         // world height the framing assumes for the player (flying)

 private:
  platform::Vec3 FollowedPoint(const CameraFollow& follow) const;
  // Offset() for these inputs, worked out again only when one of them (or a framing field)
  // changed since the last frame: the camera keeps its turn and the board its size all match.
  platform::Vec3 FramedOffset(float aspect, float boardWidth, float sceneDepth, const platform::Quat& rotation,
                              const platform::Camera* camera);

  // What the last offset was worked out from, and the offset.
  struct Framed {
    bool valid = false;
    float aspect = 0.0f;
    float boardWidth = 0.0f;
    float sceneDepth = 0.0f;
    platform::Quat rotation{};
    float fieldOfView = 0.0f;
    float playerScreenHeight = 0.0f;
    float boardWidthShare = 0.0f;
    float maxDepth = 0.0f;
    platform::Vec3 offset{0.0f};
  };

  bool placed_ = false;
  Framed framed_;
  platform::KeptComponent<CameraFollow> follow_;
  platform::KeptComponent<platform::Camera> camera_;
};

}  // namespace game
