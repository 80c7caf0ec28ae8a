#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh_data.h"
#include "platform/render/render_frame.h"

namespace platform {

class Renderer;

// The meshes a game draws, by the names its scene files use (MeshFilter.mesh), each with the look
// its slots take when a renderer leaves them without a material. Ids are dense, in the order of
// registration, and are the ids the renderers give the same meshes after UploadTo.
class MeshLibrary {
 public:
  // Registers a mesh; throws std::invalid_argument for a malformed mesh, an empty name or a name
  // already taken. Slots past `looks` are plain white.
  MeshId Add(std::string name, MeshData mesh, std::vector<Material> looks = {});

  std::optional<MeshId> Find(std::string_view name) const;
  std::string_view NameOf(MeshId mesh) const;
  const MeshData& Mesh(MeshId mesh) const { return entries_.at(mesh).mesh; }
  // The look of slot `slot` of `mesh` when no material is assigned to it.
  const Material& DefaultMaterial(MeshId mesh, int slot) const;
  size_t Count() const { return entries_.size(); }

  // Hands every mesh to a renderer that holds none yet, so its ids match these. Throws
  // std::logic_error when the renderer numbers them otherwise (it already held meshes).
  void UploadTo(Renderer& renderer) const;

 private:
  struct Entry {
    std::string name;
    MeshData mesh;
    std::vector<Material> looks;
  };
  std::vector<Entry> entries_;
};

}  // namespace platform
