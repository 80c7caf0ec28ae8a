/*
 * Maps scene-file mesh names to built-in mesh ids and back, and supplies a fallback material per
 * mesh slot. Both tables are indexed by the numeric value of BuiltinMesh, so their order has to
 * follow that enum. They are constant after they are built, and the lookups return views or
 * references into static storage.
 */
#include "platform/render/scene_view/mesh_names.h"

#include <array>

namespace platform {
namespace {

constexpr size_t kMeshCount = static_cast<size_t>(BuiltinMesh::Count);

// Position is the id. A new mesh needs its name at the matching place here and a row in
// DefaultLooks; a row left out at the end would still compile and leave an empty entry.
constexpr std::array<std::string_view, kMeshCount> kNames = {
    "HexTile", "GrassTufts", "Tree", "CharacterBody", "WaterTank",
    "Nozzle",  "Gallon",     "WaterBeam", "Quad",     "Box",
};

using SlotLooks = std::array<Material, kMaxMaterialSlots>;

SlotLooks Looks(const Color& first, const Color& second = Color::White(), const Color& third = Color::White()) {
  return {Material(first), Material(second), Material(third)};
}

// Neutral looks that keep an unfinished scene readable: sand tiles, green dressings, a skin-toned
// head and dark details on characters, a blue tank.
const std::array<SlotLooks, kMeshCount>& DefaultLooks() {
  // Built on the first call and kept until the program ends, so references into it stay valid.
  static const std::array<SlotLooks, kMeshCount> looks = {
      Looks({0.86f, 0.78f, 0.62f, 1.0f}),                                                   // HexTile
      Looks({0.35f, 0.7f, 0.3f, 1.0f}, {0.27f, 0.55f, 0.23f, 1.0f}, {0.35f, 0.7f, 0.3f, 1.0f}),  // GrassTufts
      Looks({0.2f, 0.55f, 0.25f, 1.0f}),                                                    // Tree
      Looks(Color::White(), {1.0f, 0.85f, 0.7f, 1.0f}, {0.12f, 0.12f, 0.16f, 1.0f}),       // CharacterBody
      Looks({0.35f, 0.7f, 1.0f, 1.0f}),                                                     // WaterTank
      Looks({0.3f, 0.32f, 0.36f, 1.0f}),                                                    // Nozzle
      Looks({0.55f, 0.8f, 1.0f, 1.0f}, {0.95f, 0.3f, 0.2f, 1.0f}),                          // Gallon
      Looks({0.45f, 0.75f, 1.0f, 0.8f}),                                                    // WaterBeam
      Looks(Color::White()),                                                                // Quad
      Looks(Color::White()),                                                                // Box
  };
  return looks;
}

}  // namespace

// Exact, case-sensitive match; the table is short enough for a linear search.
std::optional<MeshId> MeshNames::Find(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<MeshId>(i);
  }
  return std::nullopt;
}

std::string_view MeshNames::NameOf(BuiltinMesh mesh) {
  const size_t index = static_cast<size_t>(mesh);
  // A value outside the table, such as Count, gives an empty view.
  return index < kNames.size() ? kNames[index] : std::string_view{};
}

const Material& MeshNames::DefaultMaterial(MeshId mesh, int slot) {
  static const Material plain;
  // Ids past the built-in range and slots outside it get the plain default material, so callers
  // need no check of their own.
  if (mesh >= kMeshCount || slot < 0 || slot >= kMaxMaterialSlots) return plain;
  return DefaultLooks()[mesh][static_cast<size_t>(slot)];
}

}  // namespace platform
