#pragma once

#include "framework/foundation/singleton_component.h"
#include "platform/assets/field_visitor.h"
#include "platform/core/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace game {

// The map picture over the board's centre: hidden from creation until play starts.
class Map : public framework::SingletonComponent<Map> {
 public:
  static constexpr const char* kTypeName = "Map";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnCreate() override;

  void SetPosition(const platform::Vec3& position);
  // Shows the map's own object and its picture.
  void ActivateMap();

  platform::Ref<platform::SceneObject> mapImage;
};

}  // namespace game
