#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/assets/field_visitor.h"
#include "platform/core/math.h"
#include "platform/render/components/dressing_piece.h"
#include "platform/scene/component.h"

namespace platform {

// A few meshes drawn at the object's place, each shown or hidden and dressed on its own, with
// no scene objects of their own: the scene view draws each visible piece with the object's world
// matrix times the piece's rotation, under the object's outline and pose. Files give the
// pieces as a list of {mesh, visible, rotation, materials} records. A headless scene draws
// nothing, so there the dressing lets its pieces go once it is created and holds none.
class MeshDressing : public Component {
 public:
  static constexpr size_t kMaxPieces = 2;

  static constexpr const char* kTypeName = "MeshDressing";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void OnCreate() override;

  size_t PieceCount() const { return count_; }
  // The piece at `index`, or nullptr past the last one.
  DressingPiece* Piece(size_t index) { return index < count_ ? &(*pieces_)[index] : nullptr; }
  const DressingPiece* Piece(size_t index) const { return index < count_ ? &(*pieces_)[index] : nullptr; }
  // Gives the dressing `count` pieces; more than kMaxPieces is refused.
  void SetPieceCount(size_t count);
  // Turns a piece to `worldRotation`, as setting a child transform's world rotation would.
  void SetPieceWorldRotation(size_t index, const Quat& worldRotation);
  // A piece's world rotation, as a child transform would report it.
  Quat PieceWorldRotation(size_t index) const;
  // The world matrix a piece is drawn with.
  Mat4 PieceToWorld(size_t index) const;

 private:
  // Apart from the component and made only for a dressing with pieces.
  std::unique_ptr<std::array<DressingPiece, kMaxPieces>> pieces_;
  uint8_t count_ = 0;
};

}  // namespace platform
