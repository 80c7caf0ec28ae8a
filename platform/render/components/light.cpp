/*
 * Hands a light's settings to a field visitor and pairs each light type with the name and number
 * that stand for it.
 */
#include "platform/render/components/light.h"

#include "platform/assets/field_visitor.h"

namespace platform {

template <>
struct EnumTraits<Light::Type> {
  static EnumInfo Info() {
    // The numbers match the enumerators of Light::Type.
    static const EnumEntry entries[] = {{"Directional", 0}, {"Point", 1}};
    return {entries, 2};
  }
};

void Light::Fields(FieldVisitor& visitor) {
  Field(visitor, "type", type);
  Field(visitor, "color", color);
  Field(visitor, "intensity", intensity);
}

}  // namespace platform
