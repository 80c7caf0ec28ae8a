#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/assets/field_visitor.h"

namespace platform {

// A surface look: a main colour plus named float, integer and colour properties. Shared as a data
// asset; a renderer that changes its own look works on a private copy.
class MaterialAsset : public DataAsset {
 public:
  static constexpr const char* kTypeName = "Material";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  std::string shader = "Standard";
  Color color = Color::White();

  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  int GetInt(const std::string& name, int fallback = 0) const;
  Color GetColor(const std::string& name, Color fallback = Color::White()) const;
  void SetFloat(const std::string& name, float value);
  void SetInt(const std::string& name, int value);
  // "_Color" is the main colour; other names are extra colour properties.
  void SetColor(const std::string& name, const Color& value);
  bool HasProperty(const std::string& name) const;

  struct FloatProperty : Reflected {
    std::string name;
    float value = 0.0f;
    void Fields(FieldVisitor& visitor) override;
  };
  struct IntProperty : Reflected {
    std::string name;
    int32_t value = 0;
    void Fields(FieldVisitor& visitor) override;
  };
  struct ColorProperty : Reflected {
    std::string name;
    Color value;
    void Fields(FieldVisitor& visitor) override;
  };
  std::vector<FloatProperty> floats;
  std::vector<IntProperty> ints;
  std::vector<ColorProperty> colors;

  // The renderer this material is the private copy of, or nullptr for a shared one. A copy of a
  // material starts shared: only the renderer that made the copy marks it.
  const void* PrivateTo() const { return privateTo_.owner; }
  void MarkPrivateTo(const void* owner) { privateTo_.owner = owner; }

 private:
  struct OwnerMark {
    OwnerMark() = default;
    OwnerMark(const OwnerMark&) {}
    OwnerMark& operator=(const OwnerMark&) { return *this; }
    const void* owner = nullptr;
  };
  OwnerMark privateTo_;
};

}  // namespace platform
