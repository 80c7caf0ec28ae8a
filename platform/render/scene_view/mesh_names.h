#pragma once

#include <optional>
#include <string_view>

#include "platform/render/material.h"
#include "platform/render/mesh_factory.h"
#include "platform/render/render_frame.h"

namespace platform {

// The names scene files give the generated meshes (MeshFilter.mesh), and the look a slot takes
// when its renderer leaves it without a material.
class MeshNames {
 public:
  // Not a drawn mesh: a renderer naming it is the vertical-fog plane.
  static constexpr std::string_view kFogPlane = "FogPlane";

  // The built-in mesh of that name ("HexTile", "GrassTufts", ...), or nothing.
  static std::optional<MeshId> Find(std::string_view name);
  static std::string_view NameOf(BuiltinMesh mesh);
  // The look of slot `slot` of `mesh` when no material is assigned to it.
  static const Material& DefaultMaterial(MeshId mesh, int slot);
};

}  // namespace platform
