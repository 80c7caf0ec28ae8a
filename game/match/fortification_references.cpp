/*
 * Exposes the dressing's renderer reference to field visitors as "rend".
 */
#include "game/match/fortification_references.h"

#include "platform/assets/field_visitor.h"

namespace game {

void FortificationReferences::Fields(platform::FieldVisitor& visitor) {
  platform::Field(visitor, "rend", rend);
}

}  // namespace game
