#pragma once

#include "platform/assets/field_visitor.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace game {

class CharacterActions;
class EmptyGridState;
class FortifyGridState;
class GridBaseState;
class GroundOpponentState;
class SimpleGridState;
class WaterJet;

// A tile driven by state objects. It takes no part in the match: it does nothing when it runs
// and nothing creates its states; the fields are kept for scene files.
class GridElementController : public platform::Component {
 public:
  static constexpr const char* kTypeName = "GridElementController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;

  // Editor-set.
  platform::Ref<CharacterActions> character;
  float fortifyPercentage = 0.0f;
  float speed = 0.0f;
  platform::Ref<WaterJet> jet;
  bool attackPlayer = false;
  float attackDistance = 6.0f;

  // Hidden from the editor; nothing sets them.
  GridBaseState* currentState = nullptr;
  EmptyGridState* Empty = nullptr;
  SimpleGridState* Simple = nullptr;
  FortifyGridState* Fortified = nullptr;
  GroundOpponentState* Grounded = nullptr;
};

}  // namespace game
