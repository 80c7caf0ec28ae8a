#include "platform/scene/layers.h"

#include <array>

namespace platform {
namespace {

// Order matters: indices are stored in scene files through names only, but masks are bits.
constexpr std::array<std::string_view, 10> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "Tiles", "Water",
    "UI",      "DeadPlayer",    "Obstacle",       "Characters", "Pickups"};

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::string_view Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= static_cast<int>(kNames.size())) return {};
  return kNames[static_cast<size_t>(layer)];
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace platform
