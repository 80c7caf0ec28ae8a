#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The fixed table of layer names. Layer masks are bit sets over these indices.
class Layers {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kCount = 32;
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

  // Index of a named layer, or -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  // Name of a layer index, or "" for an unused index.
  static std::string_view LayerToName(int layer);
  // Mask with the bits of the named layers set; unknown names contribute nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace platform
