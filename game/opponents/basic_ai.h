#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class Transform;
}

namespace game {

class CharacterActions;

// The simplest opponent brain: flies from one random tile of the whole board to the next at
// flying height, forever, turning the character's model toward where it goes. Ignores the jet and
// the match phase.
class BasicAI : public platform::Component {
 public:
  static constexpr float kFlyingHeight = 2.0f;
  static constexpr float kArrivalDistance = 1.0f;

  static constexpr const char* kTypeName = "BasicAI";

  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnPhysicsStep() override;

  bool GoingToPosition() const { return goingToPosition; }
  const platform::Vec3& TargetPos() const { return targetPos; }
  const platform::Ref<platform::Transform>& Target() const { return target; }

  // Editor-set fields.
  platform::Ref<CharacterActions> character;  // its transform (the model) is turned
  float speed = 0.0f;                         // units per second

 private:
  void ChooseTarget();
  void ProcessCharacterRotation();

  bool goingToPosition = false;
  platform::Ref<platform::Transform> target;
  platform::Vec3 targetPos{0.0f};
};

}  // namespace game
