/*
 * Checks a registry of named meshes. Each successful Add returns the next id from 0, lookups by
 * name or id answer unknown ones with a fallback, bad additions throw, and an upload must leave
 * the renderer with the same ids. The meshes differ in slot count, which shows which one landed
 * under which id.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_library.h"
#include "platform/render/null_renderer.h"

namespace platform {
namespace {

// Stacks unit boxes along y, one per slot. The first box uses the slot a new builder already has,
// so Slabs(3) calls NextSlot twice and yields three slots.
MeshData Slabs(int slots) {
  MeshBuilder builder;
  for (int slot = 0; slot < slots; ++slot) {
    if (slot > 0) builder.NextSlot();
    builder.AddBox(Vec3(0.0f, static_cast<float>(slot), 0.0f), Vec3(1.0f));
  }
  return builder.Build();
}

TEST(MeshLibrary, FindsMeshesByNameAndGivesTheirDefaultLooks) {
  MeshLibrary library;
  const Color red{1, 0, 0, 1};
  EXPECT_EQ(library.Add("one", Slabs(1)), 0u);
  EXPECT_EQ(library.Add("two", Slabs(2), {Material(red)}), 1u);
  EXPECT_EQ(library.Find("two"), 1u);
  EXPECT_EQ(library.Find("three"), std::nullopt);
  EXPECT_EQ(library.NameOf(0), "one");
  EXPECT_EQ(library.NameOf(7), "");
  EXPECT_EQ(library.DefaultMaterial(1, 0).color, red);
  // Slots without a given look, bad slots and unknown meshes are plain white.
  EXPECT_EQ(library.DefaultMaterial(1, 1).color, Color::White());
  EXPECT_EQ(library.DefaultMaterial(1, -1).color, Color::White());
  EXPECT_EQ(library.DefaultMaterial(9, 0).color, Color::White());
}

TEST(MeshLibrary, RefusesNamesTakenOrEmptyAndMalformedMeshes) {
  MeshLibrary library;
  library.Add("slab", Slabs(1));
  EXPECT_THROW(library.Add("slab", Slabs(1)), std::invalid_argument);
  EXPECT_THROW(library.Add("", Slabs(1)), std::invalid_argument);
  MeshData broken = Slabs(1);
  // A single box has far fewer than 9999 vertices, so this index points at nothing.
  broken.indices.push_back(9999);
  EXPECT_THROW(library.Add("broken", broken), std::invalid_argument);
  // Only the first slab counts: a refused addition leaves no entry behind.
  EXPECT_EQ(library.Count(), 1u);
}

TEST(MeshLibrary, UploadsWithMatchingIdsOrRefuses) {
  MeshLibrary library;
  library.Add("one", Slabs(1));
  library.Add("three", Slabs(3));
  NullRenderer renderer;
  library.UploadTo(renderer);
  EXPECT_EQ(renderer.SlotCount(0), 1);
  EXPECT_EQ(renderer.SlotCount(1), 3);
  // A renderer that already holds meshes would number them differently.
  EXPECT_THROW(library.UploadTo(renderer), std::logic_error);
}

}  // namespace
}  // namespace platform
