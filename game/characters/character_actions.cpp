#include "game/characters/character_actions.h"

#include <stdexcept>
#include <string>

#include "game/characters/character_movement.h"
#include "game/characters/nozzle_position.h"
#include "game/characters/water_jet.h"
#include "game/match/grid_element.h"
#include "game/match/level_manager.h"
#include "game/opponents/opponent_state_manager.h"
#include "game/presentation/effect_pool.h"
#include "game/presentation/sound_events.h"
#include "game/presentation/ui_manager.h"
#include "platform/physics/components/character_capsule.h"
#include "platform/physics/components/collider.h"
#include "platform/physics/components/physics.h"
#include "platform/scene/component_class.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"

namespace game {

CharacterActions::CharacterActions() = default;
CharacterActions::~CharacterActions() = default;

void CharacterActions::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "name", name);
  Field(visitor, "characterSettings", characterSettings);
  Field(visitor, "heightWithJet", heightWithJet);
  Field(visitor, "animator", animator);
  Field(visitor, "characterMesh", characterMesh);
  Field(visitor, "gridLayer", gridLayer);
  Field(visitor, "deadVFX", deadVFX);
  Field(visitor, "jet", jet);
}

// Builds the mask anew on each call. Layers 3 and 5 give 8 | 32 = 40; a name with a negative layer
// index is skipped, and an empty list gives 0.
uint32_t CharacterActions::GridLayerMask() const {
  uint32_t mask = 0;
  for (const std::string& layerName : gridLayer) {
    const int layer = platform::Layers::NameToLayer(layerName);
    if (layer >= 0) mask |= 1u << static_cast<unsigned>(layer);
  }
  return mask;
}

// Counts bytes, not characters, and a name of exactly kMaxNameLength passes. The cut below starts
// by reading index 20, so kMaxNameLength must not drop under 20.
void CharacterActions::RequireNameLength(std::string_view name, std::string_view where) {
  if (name.size() <= kMaxNameLength) return;
  // The start of the name, cut before a UTF-8 continuation byte so the message stays valid text.
  size_t shown = 20;
  while (shown > 0 && (static_cast<unsigned char>(name[shown]) & 0xC0u) == 0x80u) --shown;
  // If a three-byte character fills bytes 19 to 21, the cut moves back from 20 to 19 and the
  // quoted part ends just before it.
  throw std::invalid_argument(std::string(where) + ": the name '" + std::string(name.substr(0, shown)) +
                              "...' is " + std::to_string(name.size()) + " bytes long; names may have at most " +
                              std::to_string(kMaxNameLength));
}

void CharacterActions::OnCreate() { RequireNameLength(name, "CharacterActions"); }

void CharacterActions::OnStart() {
  charMov = GetComponentInParent<CharacterMovement>();
  gridLayerMask_ = GridLayerMask();
  if (deadVFX) EffectPool::Provide(GetScene(), *deadVFX, 1);  // a character dies once
}

void CharacterActions::OnFrame() {
  UpdateWateringSound();
  if (!LevelManager::IsPlaying()) return;
  if (charMov && animator) animator->SetFloat(speedId_, kSpeedParameter, charMov->CurrentMovement());

  const bool flying = jet && jet->ActiveJet();
  if (flying) {
    LookBelowNozzle();
  } else {
    ReleaseGridElement();
  }
  if (animator && animator->GetBool(jetId_, kJetParameter) != flying) animator->SetBool(jetId_, kJetParameter, flying);
}

void CharacterActions::UpdateWateringSound() {
  // The player's jet hisses while it waters in play; checked before the phase test so the
  // hiss also stops on the frame the match ends.
  const LevelManager* manager = LevelManager::Live();
  const bool watering = manager && manager->gameState == LevelManager::GameState::Play && jet && jet->ActiveJet() &&
                        manager->mainCharacter.Live() == this;
  if (watering == wateringSound) return;
  wateringSound = watering;
  SoundEvents::Raise(watering ? GameSound::WateringStart : GameSound::WateringStop);
}

void CharacterActions::ReleaseGridElement() {
  if (!currentGridElement) return;
  currentGridElement->ReleaseWaterer();
  currentGridElement = nullptr;
}

void CharacterActions::LookBelowNozzle() {
  const platform::Transform& nozzle =
      jet->FirePoint ? jet->FirePoint->GetTransform() : jet->GetTransform();
  const uint32_t masks[] = {gridLayerMask_, platform::Layers::kAllLayers};
  platform::RayHit below[2];
  const uint32_t found = platform::Physics::RaycastEach(PositionPastPlainAncestors(nozzle),
                                                        platform::math::kDown,
                                                        platform::Physics::kInfinity, masks, below);
  // Watering the tile moves and toggles no collider, so both answers stay true for the second.
  FindGridElement((found & 1u) ? &below[0] : nullptr);
  FindCharacter((found & 2u) ? &below[1] : nullptr);
}

void CharacterActions::FindGridElement(const platform::RayHit* tileBelow) {
  if (tileBelow) {
    platform::SceneObject& hitObject = platform::Physics::ColliderOf(*tileBelow)->GetSceneObject();
    if (!currentGridElement) {
      currentGridElement = hitObject.GetComponent<GridElement>();
    } else if (&hitObject != &currentGridElement->GetSceneObject()) {
      currentGridElement->ReleaseWaterer();
      currentGridElement = hitObject.GetComponent<GridElement>();
    }
  } else {
    // Over the edge: the tile last watered keeps its waterer.
    currentGridElement = nullptr;
  }
  if (currentGridElement) currentGridElement->CharacterWatering(*this);
}

void CharacterActions::FindCharacter(const platform::RayHit* anythingBelow) {
  if (!anythingBelow) return;
  platform::SceneObject& hitObject = platform::Physics::ColliderOf(*anythingBelow)->GetSceneObject();
  if (!MayBeCharacterRoot(hitObject)) return;
  const bool isCharacterRoot = hitObject.GetComponent<platform::CharacterCapsule>() ||
                               hitObject.GetComponent<OpponentStateManager>();
  if (!isCharacterRoot) return;
  if (CharacterActions* victim = hitObject.GetComponentInChildren<CharacterActions>()) victim->DieUnder(*this);
}

bool CharacterActions::MayBeCharacterRoot(const platform::SceneObject& object) {
  // One pass over all of the components, destroyed ones too, for both kinds of root: most
  // objects below a nozzle are tiles, which have neither.
  for (const auto& component : object.Components()) {
    if (platform::ComponentClass::IsOneOf<platform::CharacterCapsule, OpponentStateManager>(*component)) {
      return true;
    }
  }
  return false;
}

void CharacterActions::Kill(CharacterActions* by) {
  if (jet && jet->ActiveJet()) return;  // a flying character cannot die
  // `by` may be null, and the first recorded killer stays even if Kill runs again with another.
  if (by && !drownedBy.Get()) drownedBy = platform::Ref<CharacterActions>(by);
  SoundEvents::Raise(GameSound::Death);
  if (animator) animator->SetTrigger(kFallParameter);
  // Reads this character's position, so it comes before the destruction below.
  SpawnSplash();

  if (charMov) {
    // The player: the match is lost; its record and objects stay as they are.
    charMov->SetEnabled(false);
    if (UIManager* ui = UIManager::InstanceRef().Live()) {
      ui->LoseGame();
    } else if (LevelManager* manager = LevelManager::Live()) {
      manager->gameState = LevelManager::GameState::Lose;  // no HUD to show it; the match still ends
    }
    return;
  }

  dead = true;
  platform::Scene& scene = GetScene();
  // Goes up one level only: the direct parent is destroyed with everything under it, so it must
  // belong to this character alone. Without a parent, just this object goes.
  platform::Transform* root = GetTransform().Parent();
  scene.Destroy(root ? root->GetSceneObject() : GetSceneObject());
}

void CharacterActions::SpawnSplash() {
  // Every death splashes, the player's too (its body stays, the burst goes).
  if (!deadVFX) return;
  EffectPool::Play(GetScene(), *deadVFX, GetTransform().Position(), kDeadEffectLifetime);
}

void CharacterActions::AddWaterGallon(platform::Transform& gallon) { waterGallons.emplace_back(&gallon); }

void CharacterActions::ClearGallons() { StartRoutine(DestroyAndClearGallons()); }

// The list is read after the wait, so gallons added during the delay are destroyed as well.
platform::Routine CharacterActions::DestroyAndClearGallons() {
  co_yield platform::Wait::Seconds(kGallonClearDelay);
  for (const auto& gallon : waterGallons) {
    if (gallon) GetScene().Destroy(gallon->GetSceneObject());  // skips gallons already picked up
  }
  waterGallons.clear();
}

}  // namespace game
