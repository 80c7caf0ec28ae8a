#pragma once

#include "platform/render/components/mesh_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace game {

// Names the renderer of a tile's grass or tree dressing, whose slots take the owner's materials.
class FortificationReferences : public platform::Component {
 public:
  static constexpr const char* kTypeName = "FortificationReferences";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;

  platform::Ref<platform::MeshRenderer> rend;
};

}  // namespace game
