#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/color.h"

namespace platform {

// Identifier of a named material property: a 32-bit FNV-1a hash of the name, so names can be
// compared without strings in the frame path.
constexpr uint32_t MaterialPropertyId(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

// The properties the GL back end reads; any other name is carried but ignored.
namespace material_property {
inline constexpr std::string_view kGlossiness = "_Glossiness";  // 0 = matte (default) … 1 = shiny
inline constexpr std::string_view kEmission = "_Emission";      // share of the colour that glows
inline constexpr std::string_view kIntersectionThresholdMax = "_IntersectionThresholdMax";
}  // namespace material_property

// The look of one material slot: a base colour (alpha below 1 draws it blended) and a few named
// float properties kept inline, so a frame full of materials allocates nothing.
class Material {
 public:
  static constexpr int kMaxProperties = 3;

  Material() = default;
  explicit Material(const Color& color) : color(color) {}

  // Sets (or adds) a property; returns false when all slots hold other names.
  bool SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name, float fallback) const {
    return GetFloat(MaterialPropertyId(name), fallback);
  }
  // Lookup by a precomputed id, for callers that read the same property of many materials.
  float GetFloat(uint32_t id, float fallback) const;
  bool HasFloat(std::string_view name) const;
  int PropertyCount() const { return propertyCount_; }

  Color color;

 private:
  struct Property {
    uint32_t id = 0;
    float value = 0.0f;
  };
  std::array<Property, kMaxProperties> properties_{};
  int propertyCount_ = 0;
};

}  // namespace platform
