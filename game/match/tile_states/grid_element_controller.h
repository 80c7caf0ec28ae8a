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

// A tile driven by state objects, kept registered so scene files that name it still load (see
// README.md in this folder). It takes no part in the match: it does nothing when it runs and
// nothing creates its states. Its fields are only loaded, saved and dumped.
class GridElementController : public platform::Component {
 public:
  static constexpr const char* kTypeName = "GridElementController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;

  // Editor-set; read by nothing.
  platform::Ref<CharacterActions> character;
  float fortifyPercentage = 0.0f;
  float speed = 0.0f;
  platform::Ref<WaterJet> jet;
  bool attackPlayer = false;
  float attackDistance = 6.0f;

  // Hidden from the editor; nothing sets or reads them.
  GridBaseState* currentState = nullptr;
  EmptyGridState* Empty = nullptr;
  SimpleGridState* Simple = nullptr;
  FortifyGridState* Fortified = nullptr;
  GroundOpponentState* Grounded = nullptr;
};

}  // namespace game
