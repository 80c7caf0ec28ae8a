#include "platform/render/components/mesh_dressing.h"

#include <stdexcept>
#include <string>

#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace platform {
namespace {

// A piece's material slots as a file's list; entries past the last slot are dropped, as the
// scene view draws no more slots than that.
class SlotList final : public ListSlot {
 public:
  explicit SlotList(DressingPiece& piece) : piece_(piece) {}
  size_t Size() const override { return piece_.slotCount; }
  void Resize(size_t size) override { piece_.SetSlotCount(size); }
  void VisitElement(FieldVisitor& visitor, size_t index) override { Field(visitor, "", piece_.materials[index]); }

 private:
  DressingPiece& piece_;
};

class PieceFields final : public Reflected {
 public:
  explicit PieceFields(DressingPiece& piece) : piece_(piece) {}
  void Fields(FieldVisitor& visitor) override {
    std::string name = piece_.mesh;  // files hold plain text; the piece keeps the shared copy
    Field(visitor, "mesh", name);
    piece_.mesh = name;
    Field(visitor, "visible", piece_.visible);
    Field(visitor, "rotation", piece_.localRotation);
    SlotList slots(piece_);
    visitor.VisitList("materials", slots);
  }

 private:
  DressingPiece& piece_;
};

class PieceList final : public ListSlot {
 public:
  explicit PieceList(MeshDressing& dressing) : dressing_(dressing) {}
  size_t Size() const override { return dressing_.PieceCount(); }
  void Resize(size_t size) override { dressing_.SetPieceCount(size); }
  void VisitElement(FieldVisitor& visitor, size_t index) override {
    PieceFields fields(*dressing_.Piece(index));
    visitor.VisitRecord("", fields);
  }

 private:
  MeshDressing& dressing_;
};

}  // namespace

void MeshDressing::Fields(FieldVisitor& visitor) {
  PieceList pieces(*this);
  visitor.VisitList("pieces", pieces);
}

void MeshDressing::SetPieceCount(size_t count) {
  if (count > kMaxPieces) {
    throw std::invalid_argument("MeshDressing: at most " + std::to_string(kMaxPieces) + " pieces, " +
                                std::to_string(count) + " given");
  }
  if (count > 0 && !pieces_) pieces_ = std::make_unique<std::array<DressingPiece, kMaxPieces>>();
  for (size_t index = count; index < count_; ++index) (*pieces_)[index] = DressingPiece();
  count_ = static_cast<uint8_t>(count);
}

void MeshDressing::OnCreate() {
  // Nothing reads the pieces but the scene view; a board of a headless run keeps none.
  if (!GetScene().Headless()) return;
  pieces_.reset();
  count_ = 0;
}

void MeshDressing::SetPieceWorldRotation(size_t index, const Quat& worldRotation) {
  DressingPiece* piece = Piece(index);
  if (!piece) return;
  // What a child's world-rotation setter stores as its local rotation.
  piece->localRotation = glm::normalize(glm::inverse(GetTransform().Rotation()) * worldRotation);
}

Quat MeshDressing::PieceWorldRotation(size_t index) const {
  const DressingPiece* piece = Piece(index);
  if (!piece) return GetTransform().Rotation();
  return glm::normalize(GetTransform().Rotation() * piece->localRotation);
}

Mat4 MeshDressing::PieceToWorld(size_t index) const {
  const DressingPiece* piece = Piece(index);
  const Mat4& objectToWorld = GetTransform().LocalToWorld();
  return piece ? objectToWorld * piece->LocalMatrix() : objectToWorld;
}

}  // namespace platform
