#include "platform/render/components/mesh_renderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

AssetRef<MaterialAsset> SharedLook() {
  auto look = std::make_shared<MaterialAsset>();
  look->color = Color{0.2f, 0.4f, 0.6f, 1.0f};
  return AssetRef<MaterialAsset>(look);
}

TEST(MeshRendererTest, OwnMaterialCopiesTheSharedLookOnceAndEditsOnlyTheCopy) {
  const AssetRef<MaterialAsset> shared = SharedLook();
  MeshRenderer renderer;
  renderer.materials.push_back(shared);

  MaterialAsset& own = renderer.OwnMaterial();
  own.color.r = 1.0f;
  EXPECT_EQ(&renderer.OwnMaterial(), &own) << "the copy is made once";
  EXPECT_EQ(shared->color.r, 0.2f) << "the shared look is untouched";
  EXPECT_EQ(renderer.SharedMaterial(0)->color.r, 1.0f);

  // A new shared look in the slot is copied anew rather than edited.
  const AssetRef<MaterialAsset> other = SharedLook();
  renderer.materials[0] = other;
  renderer.OwnMaterial().color.g = 1.0f;
  EXPECT_EQ(other->color.g, 0.4f);
}

TEST(MeshRendererTest, AnotherRenderersPrivateCopyIsNeverTakenForItsOwn) {
  MeshRenderer first;
  first.materials.push_back(SharedLook());
  first.OwnMaterial().color.r = 1.0f;
  const AssetRef<MaterialAsset> firstsCopy = first.materials[0];

  MeshRenderer second;
  second.materials.push_back(firstsCopy);
  second.OwnMaterial().color.r = 0.0f;
  EXPECT_EQ(firstsCopy->color.r, 1.0f) << "a renderer handed someone's copy makes its own";

  // A renderer built anew in the same storage starts with no copy of its own either.
  std::destroy_at(&first);
  std::construct_at(&first);
  first.materials.push_back(firstsCopy);
  first.OwnMaterial().color.r = 0.5f;
  EXPECT_EQ(firstsCopy->color.r, 1.0f);
}

}  // namespace
}  // namespace platform
