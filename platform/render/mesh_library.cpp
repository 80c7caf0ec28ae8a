/*
 * Keeps meshes in registration order, so an entry's index doubles as its id. Lookups by name or id
 * read that list, and the upload replays it from the front so a renderer that numbers from 0 hands
 * out equal ids.
 */
#include "platform/render/mesh_library.h"

#include <stdexcept>

#include "platform/render/renderer.h"

namespace platform {

MeshId MeshLibrary::Add(std::string name, MeshData mesh, std::vector<Material> looks) {
  if (name.empty()) throw std::invalid_argument("a library mesh needs a name");
  if (Find(name)) throw std::invalid_argument("mesh name '" + name + "' is registered twice");
  mesh.Validate();
  entries_.push_back({std::move(name), std::move(mesh), std::move(looks)});
  return static_cast<MeshId>(entries_.size() - 1);
}

std::optional<MeshId> MeshLibrary::Find(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) return static_cast<MeshId>(i);
  }
  return std::nullopt;
}

std::string_view MeshLibrary::NameOf(MeshId mesh) const {
  // The view borrows the stored string, so use it before the next Add, which may move the entries.
  return mesh < entries_.size() ? std::string_view(entries_[mesh].name) : std::string_view{};
}

const Material& MeshLibrary::DefaultMaterial(MeshId mesh, int slot) const {
  static const Material plain;
  if (mesh >= entries_.size() || slot < 0) return plain;
  const std::vector<Material>& looks = entries_[mesh].looks;
  return static_cast<size_t>(slot) < looks.size() ? looks[static_cast<size_t>(slot)] : plain;
}

void MeshLibrary::UploadTo(Renderer& renderer) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    // The check follows the hand-over: a renderer already numbered up to 1 returns 2 for entry 0,
    // and keeps that mesh despite the throw.
    if (renderer.AddMesh(entries_[i].mesh) != static_cast<MeshId>(i)) {
      throw std::logic_error("mesh library: the renderer already held meshes, so the ids would not match");
    }
  }
}

}  // namespace platform
