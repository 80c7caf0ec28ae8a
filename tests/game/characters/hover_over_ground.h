#pragma once

#include "platform/physics/components/box_collider.h"
#include "platform/physics/components/capsule_collider.h"
#include "platform/scene/scene.h"

namespace game::hover_test {

// A box collider of `size` centred at `at`.
inline platform::SceneObject& AddBox(platform::Scene& scene, const char* name, const platform::Vec3& at,
                                     const platform::Vec3& size, bool isTrigger = false) {
  platform::SceneObject& box = scene.CreateObject(name);
  box.GetTransform().SetPosition(at);
  platform::BoxCollider& collider = box.AddComponent<platform::BoxCollider>();
  collider.size = size;
  collider.isTrigger = isTrigger;
  collider.RefreshShape();
  return box;
}

// Ground with its top at 0.5 and, over it, a hovering character whose own capsule reaches down
// to 2.0 (below what hangs from it, so look-downs must skip the character itself).
inline platform::SceneObject& AddGroundAndHoveringCharacter(platform::Scene& scene, const char* groundName) {
  AddBox(scene, groundName, platform::Vec3(0.0f, 0.25f, 0.0f), platform::Vec3(10.0f, 0.5f, 10.0f));
  platform::SceneObject& character = scene.CreateObject("character");
  character.GetTransform().SetPosition(platform::Vec3(0.0f, 3.0f, 0.0f));
  platform::CapsuleCollider& capsule = character.AddComponent<platform::CapsuleCollider>();
  capsule.radius = 0.4f;
  capsule.height = 2.0f;
  return character;
}

}  // namespace game::hover_test
