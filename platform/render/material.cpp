/*
 * Finds float properties by hashed name with a linear scan of the first propertyCount_ entries;
 * nothing is ever removed, so the used entries stay packed at the front.
 */
#include "platform/render/material.h"

namespace platform {

bool Material::SetFloat(std::string_view name, float value) {
  const uint32_t id = MaterialPropertyId(name);
  for (int i = 0; i < propertyCount_; ++i) {
    if (properties_[static_cast<size_t>(i)].id == id) {
      properties_[static_cast<size_t>(i)].value = value;
      return true;
    }
  }
  // Tested after the search, so a full material can still change a property it holds; only a
  // fourth name is refused.
  if (propertyCount_ == kMaxProperties) return false;
  properties_[static_cast<size_t>(propertyCount_++)] = {id, value};
  return true;
}

float Material::GetFloat(uint32_t id, float fallback) const {
  for (int i = 0; i < propertyCount_; ++i) {
    if (properties_[static_cast<size_t>(i)].id == id) return properties_[static_cast<size_t>(i)].value;
  }
  return fallback;
}

bool Material::HasFloat(std::string_view name) const {
  const uint32_t id = MaterialPropertyId(name);
  for (int i = 0; i < propertyCount_; ++i) {
    if (properties_[static_cast<size_t>(i)].id == id) return true;
  }
  return false;
}

}  // namespace platform
