// Registers the platform's components, data assets and bindable operations.
#include "platform/platform_types.h"

#include "platform/assets/type_registry.h"
#include "platform/render/components/animation_controller.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/light.h"
#include "platform/render/components/highlight_effect.h"
#include "platform/render/components/material_asset.h"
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

// Fills the registry passed in by explicit calls, so a new component needs both its header above
// and a line here. Types go in first and methods last, which means a class is already registered
// by the time one of its methods is. Keep that order when adding entries. The registry comes in by
// reference and nothing is returned, so the function's whole effect is on that object.
void RegisterPlatformTypes(TypeRegistry& registry) {
  // The registered name differs from the C++ class here: MaterialAsset goes in as "Material".
  // Searching for the class name alone will therefore not find uses of the string.
  registry.Register<MaterialAsset>("Material");

  // The string and the class are tied together only by these calls. Classes such as
  // AnimationController, Bobbing and BlobShadow also return the same text from TypeName(), as a
  // separate literal, so a rename has to change both places.
  registry.Register<AnimationController>("AnimationController");
  registry.Register<Camera>("Camera");
  registry.Register<Light>("Light");
  registry.Register<HighlightEffect>("HighlightEffect");
  registry.Register<MeshFilter>("MeshFilter");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<ParticleEffect>("ParticleEffect");
  registry.Register<PostProcessVolume>("PostProcessVolume");
  registry.Register<SeaSurface>("SeaSurface");
  registry.Register<BlobShadow>("BlobShadow");
  registry.Register<Bobbing>("Bobbing");
  registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<WaterBeamEffect>("WaterBeamEffect");

  registry.Register<Button>("Button");
  registry.Register<Canvas>("Canvas");
  registry.Register<Image>("Image");
  registry.Register<Label>("Label");
  registry.Register<Panel>("Panel");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<SafeAreaPlacement>("SafeAreaPlacement");
  registry.Register<VerticalLayout>("VerticalLayout");

  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<CharacterCapsule>("CharacterCapsule");
  registry.Register<HexPrismCollider>("HexPrismCollider");
  registry.Register<RigidBody>("RigidBody");
  registry.Register<SphereCollider>("SphereCollider");

  // The member pointer is checked by the compiler but the string is not: renaming Button::Click in
  // C++ breaks the build here, while a changed "Click" compiles and only alters the name the
  // registry receives.
  registry.RegisterMethod<Button>("Click", &Button::Click);
  registry.RegisterMethod<WaterBeamEffect>("StartFadeOut", &WaterBeamEffect::StartFadeOut);
  registry.RegisterMethod<HighlightEffect>("SetEnabled", &HighlightEffect::SetEnabled);
  registry.RegisterMethod<RigidBody>("SetUseGravity", &RigidBody::SetUseGravity);
}

}  // namespace platform
