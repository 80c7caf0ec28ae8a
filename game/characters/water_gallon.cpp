#include "game/characters/water_gallon.h"

#include "game/characters/character_actions.h"
#include "game/characters/shadow_ground.h"
#include "game/characters/water_jet.h"
#include "game/opponents/opponent_state_manager.h"
#include "game/presentation/sound_events.h"
#include "game/presentation/ui_manager.h"
#include "platform/physics/components/collider.h"
#include "platform/scene/scene.h"

namespace game {

void WaterGallon::OnStart() {
  // Headless scenes draw nothing, so their shadows need no ground.
  if (!GetScene().Headless()) shadow = GetComponentInParent<platform::BlobShadow>();
}

void WaterGallon::OnLateFrame() {
  if (shadow) UpdateShadowGround(*shadow);
}

void WaterGallon::OnTriggerEnter(platform::Collider& other) {
  platform::SceneObject& toucher = other.GetSceneObject();
  const bool byPlayer = toucher.CompareTag(kPlayerTag);
  if (!byPlayer && !toucher.CompareTag(kOpponentTag)) return;

  platform::Transform* root = GetTransform().Parent();
  platform::SceneObject& gallon = root ? root->GetSceneObject() : GetSceneObject();
  // Removal takes effect at the frame's end; a second toucher before then gets nothing.
  if (gallon.IsPendingDestroy()) return;

  CharacterActions* record = toucher.GetComponentInChildren<CharacterActions>();
  if (record && record->jet) record->jet->ActivateJet();
  GetScene().Destroy(gallon);
  if (byPlayer) {
    SoundEvents::Raise(GameSound::Pickup);
    if (UIManager* ui = UIManager::InstanceRef().Live()) ui->SetGallonFill(false);
  }
  // A brain builds its states at its first activation; one that has none yet has nothing to switch.
  auto* brain = toucher.GetComponent<OpponentStateManager>();
  if (brain && brain->Moving) brain->SwitchState(brain->Moving);
}

}  // namespace game
