// Registers the platform's components, data assets and bindable operations.
#include "platform/platform_types.h"

#include "platform/assets/type_registry.h"
#include "platform/render/components/animation_controller.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/light.h"
#include "platform/render/components/highlight_effect.h"
#include "platform/render/components/material_asset.h"
#include "platform/render/components/mesh_dressing.h"
#include "platform/render/components/mesh_filter.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/particle_effect.h"
#include "platform/render/components/blob_shadow.h"
#include "platform/render/components/bobbing.h"
#include "platform/render/components/post_process_volume.h"
#include "platform/render/components/sea_surface.h"
#include "platform/render/components/skinned_mesh_renderer.h"
#include "platform/render/components/sprite_renderer.h"
#include "platform/render/components/water_beam_effect.h"
#include "platform/ui/components/button.h"
#include "platform/ui/components/canvas.h"
#include "platform/ui/components/image.h"
#include "platform/ui/components/label.h"
#include "platform/ui/components/panel.h"
#include "platform/ui/components/rect_transform.h"
#include "platform/ui/components/safe_area_placement.h"
#include "platform/ui/components/vertical_layout.h"
#include "platform/physics/components/box_collider.h"
#include "platform/physics/components/capsule_collider.h"
#include "platform/physics/components/character_capsule.h"
#include "platform/physics/components/hex_prism_collider.h"
#include "platform/physics/components/rigid_body.h"
#include "platform/physics/components/sphere_collider.h"

namespace platform {

// Each type is passed as a template argument, so its header has to be included above for this to
// compile. Leaving a type out still compiles; it is then simply not registered here, so a new
// component needs both its include and a line below. AnimationController's nested Parameter has no
// line of its own, as its fields are visited through the controller's parameter list.
void RegisterPlatformTypes(TypeRegistry& registry) {
  // The data asset goes in through the same Register call as the components; only the grouping
  // sets it apart.
  registry.Register<MaterialAsset>();

  registry.Register<AnimationController>();
  registry.Register<Camera>();
  registry.Register<Light>();
  registry.Register<HighlightEffect>();
  registry.Register<MeshFilter>();
  registry.Register<MeshRenderer>();
  registry.Register<MeshDressing>();
  registry.Register<ParticleEffect>();
  registry.Register<PostProcessVolume>();
  registry.Register<SeaSurface>();
  registry.Register<BlobShadow>();
  registry.Register<Bobbing>();
  registry.Register<SkinnedMeshRenderer>();
  registry.Register<SpriteRenderer>();
  registry.Register<WaterBeamEffect>();

  registry.Register<Button>();
  registry.Register<Canvas>();
  registry.Register<Image>();
  registry.Register<Label>();
  registry.Register<Panel>();
  registry.Register<RectTransform>();
  registry.Register<SafeAreaPlacement>();
  registry.Register<VerticalLayout>();

  registry.Register<BoxCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<CharacterCapsule>();
  registry.Register<HexPrismCollider>();
  registry.Register<RigidBody>();
  registry.Register<SphereCollider>();

  // Methods are registered after the types, so Button, WaterBeamEffect, HighlightEffect and
  // RigidBody have each been through Register by the time one of their methods is named. The
  // string is separate from the member pointer: renaming the C++ method breaks the build here
  // until the pointer is changed, but the string stays as it was, so whatever looks the operation
  // up by that name is unaffected unless the string is edited too.
  registry.RegisterMethod<Button>("Click", &Button::Click);
  registry.RegisterMethod<WaterBeamEffect>("StartFadeOut", &WaterBeamEffect::StartFadeOut);
  registry.RegisterMethod<HighlightEffect>("SetEnabled", &HighlightEffect::SetEnabled);
  // Taking a member's address this way relies on the method not being overloaded, unless
  // RegisterMethod's parameter type picks one overload.
  registry.RegisterMethod<RigidBody>("SetUseGravity", &RigidBody::SetUseGravity);
}

}  // namespace platform
