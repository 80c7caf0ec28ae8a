/*
 * Checks the name type held by a mesh filter: equal texts share one stored string, and assigning a
 * new name points that filter elsewhere without touching the others.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/render/components/mesh_filter.h"

namespace platform {
namespace {

TEST(MeshNameTest, EqualTextsShareOneCopyAndRenamingOneFilterLeavesTheOthers) {
  MeshFilter tile;
  MeshFilter other;
  tile.mesh = "HexTile";
  // Joined at run time, so the equal addresses below cannot come from the compiler merging two
  // identical literals.
  other.mesh = std::string("Hex") + "Tile";
  EXPECT_EQ(&tile.mesh.Str(), &other.mesh.Str()) << "one stored text per name";
  EXPECT_EQ(tile.mesh, other.mesh);

  other.mesh = "Tree";
  EXPECT_EQ(tile.mesh.Str(), "HexTile") << "the shared text is never written through a filter";
  EXPECT_TRUE(other.mesh == std::string_view("Tree"));
  EXPECT_FALSE(tile.mesh == other.mesh);
}

TEST(MeshNameTest, AnUnsetNameIsEmptyAndEqualToAnEmptyText) {
  const MeshFilter filter;
  EXPECT_TRUE(filter.mesh.empty());
  EXPECT_EQ(filter.mesh, MeshName(""));
  const std::string& text = filter.mesh;
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace platform
