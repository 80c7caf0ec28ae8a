#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/characters/character_settings.h"
#include "platform/assets/field_visitor.h"
#include "platform/loop/routine.h"
#include "platform/render/components/animation_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace platform {
struct RayHit;
}

namespace game {

class CharacterMovement;
class GridElement;
class WaterJet;

// The character record, one per character (player and opponents alike), on a child of the
// character's root. While its jet flies it looks straight down from the nozzle every frame,
// waters the tile there and kills a grounded rival there; it also drives the model's animation
// parameters, handles the character's death and clears the gallons spawned for it.
// A dead opponent's record stays readable (ranking, leaderboard, tiles) after its object is gone.
class CharacterActions : public platform::Component {
 public:
  // Animation parameters written on `animator`.
  static constexpr const char* kSpeedParameter = "speed";
  static constexpr const char* kJetParameter = "jet";
  static constexpr const char* kFallParameter = "fall";
  static constexpr float kGallonClearDelay = 0.5f;     // seconds after take-off
  static constexpr float kDeadEffectLifetime = 2.0f;  // seconds
  // Longest name, in bytes of UTF-8, that a scene or a name pool may give a character: it has to
  // fit a leaderboard row.
  static constexpr size_t kMaxNameLength = 40;

  // Throws std::invalid_argument naming `where` and the start of `name` when it is too long.
  static void RequireNameLength(std::string_view name, std::string_view where);

  CharacterActions();
  ~CharacterActions() override;

  static constexpr const char* kTypeName = "CharacterActions";

  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  // Remembers a gallon spawned for this character (its root transform).
  void AddWaterGallon(platform::Transform& gallon);
  // Destroys this character's gallons half a second from now.
  void ClearGallons();
  // Kills this character unless it is flying: the player loses the match, an opponent is removed.
  void Die() { Kill(nullptr); }
  // The same, under `rival`'s water; the first rival that kills it is kept in drownedBy.
  void DieUnder(CharacterActions& rival) { Kill(&rival); }

  // One tile more or one fewer whose land unit is this character's. The record owns its count;
  // only a tile calls these, when its Simple layer changes hands (GridElement::ChangeState).
  void GainLand() { ++conqueredLand; }
  void LoseLand() { --conqueredLand; }

  // True for the player's character (it has a movement component among itself and its ancestors).
  bool IsPlayer() const { return static_cast<bool>(charMov); }
  // The layer mask built from `gridLayer`.
  uint32_t GridLayerMask() const;

  // Editor-set.
  std::string name;                                      // shown on the leaderboard
  platform::AssetRef<CharacterSettings> characterSettings;
  float heightWithJet = 0.0f;                            // kept for scene files
  platform::Ref<platform::AnimationController> animator;
  platform::Ref<platform::SceneObject> characterMesh;
  std::vector<std::string> gridLayer;                    // layers searched for tiles, by name; read at the start
  platform::TemplateRef deadVFX;
  platform::Ref<WaterJet> jet;

  // Run time.
  platform::Ref<GridElement> currentGridElement;  // the tile under the nozzle
  int32_t conqueredLand = 0;                      // changed only by GainLand and LoseLand
  bool dead = false;                              // set when an opponent dies; never for the player
  platform::Ref<CharacterActions> drownedBy;      // the rival that killed it, player or opponent
  std::vector<platform::Ref<platform::Transform>> waterGallons;

 private:
  void Kill(CharacterActions* by);
  // Looks straight down from the nozzle once, for the tile and for anything at all below it.
  void LookBelowNozzle();
  // What lies below the nozzle on the grid layers and on any layer; null when nothing.
  void FindGridElement(const platform::RayHit* tileBelow);
  void FindCharacter(const platform::RayHit* anythingBelow);
  // False when `object` has no component that could make it a character's root (the player's
  // capsule or a rival's mind), living or destroyed.
  static bool MayBeCharacterRoot(const platform::SceneObject& object);
  void ReleaseGridElement();
  void UpdateWateringSound();
  void SpawnSplash();
  platform::Routine DestroyAndClearGallons();

  platform::Ref<CharacterMovement> charMov;
  uint32_t gridLayerMask_ = 0;  // GridLayerMask() as it was at the start
  bool wateringSound = false;  // the hiss was raised and not yet stopped
  // Where "speed" and "jet" sit on `animator`, found on first use.
  platform::AnimationController::ParameterId speedId_;
  platform::AnimationController::ParameterId jetId_;
};

}  // namespace game
