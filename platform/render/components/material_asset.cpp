/*
 * Keeps a material's named values in three separate lists, one per value type, each searched from
 * the front by exact name. Getters return the caller's fallback when a name is absent, while
 * setters overwrite or append through one shared template. The name "_Color" bypasses the lists
 * and means the main colour field for colour reads, colour writes and existence checks.
 */
#include "platform/render/components/material_asset.h"

namespace platform {
namespace {

// The return type follows the constness of the list, so const getters get a pointer to const. The
// pointer is valid only until the list next grows.
template <typename List>
auto FindProperty(List& list, const std::string& name) -> decltype(&list[0]) {
  for (auto& property : list) {
    if (property.name == name) return &property;
  }
  return nullptr;
}

// Overwrites the named property or appends it.
template <typename List, typename Value>
void SetProperty(List& list, const std::string& name, const Value& value) {
  if (auto* property = FindProperty(list, name)) {
    property->value = value;
    return;
  }
  typename List::value_type added;
  added.name = name;
  added.value = value;
  list.push_back(std::move(added));
}

}  // namespace

void MaterialAsset::Fields(FieldVisitor& visitor) {
  Field(visitor, "shader", shader);
  Field(visitor, "color", color);
  Field(visitor, "floats", floats);
  Field(visitor, "ints", ints);
  Field(visitor, "colors", colors);
}

void MaterialAsset::FloatProperty::Fields(FieldVisitor& visitor) {
  Field(visitor, "name", name);
  Field(visitor, "value", value);
}
void MaterialAsset::IntProperty::Fields(FieldVisitor& visitor) {
  Field(visitor, "name", name);
  Field(visitor, "value", value);
}
void MaterialAsset::ColorProperty::Fields(FieldVisitor& visitor) {
  Field(visitor, "name", name);
  Field(visitor, "value", value);
}

float MaterialAsset::GetFloat(const std::string& name, float fallback) const {
  const auto* p = FindProperty(floats, name);
  return p ? p->value : fallback;
}
int MaterialAsset::GetInt(const std::string& name, int fallback) const {
  const auto* p = FindProperty(ints, name);
  return p ? p->value : fallback;
}
Color MaterialAsset::GetColor(const std::string& name, Color fallback) const {
  // Tested before the list, so an entry named "_Color" in colors is never returned and the
  // fallback plays no part.
  if (name == "_Color") return color;
  const auto* p = FindProperty(colors, name);
  return p ? p->value : fallback;
}
void MaterialAsset::SetFloat(const std::string& name, float value) { SetProperty(floats, name, value); }
void MaterialAsset::SetInt(const std::string& name, int value) { SetProperty(ints, name, value); }
void MaterialAsset::SetColor(const std::string& name, const Color& value) {
  if (name == "_Color") {
    color = value;
    return;
  }
  SetProperty(colors, name, value);
}
bool MaterialAsset::HasProperty(const std::string& name) const {
  // The lists are independent, so one name can exist as a float and as a colour at once.
  return name == "_Color" || FindProperty(floats, name) || FindProperty(ints, name) ||
         FindProperty(colors, name);
}

}  // namespace platform
