#pragma once

#include <vector>

#include "platform/assets/field_visitor.h"
#include "platform/core/math.h"
#include "platform/loop/routine.h"
#include "platform/physics/components/character_capsule.h"
#include "platform/render/components/blob_shadow.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/water_beam_effect.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace game {

class CharacterActions;

// A character's water jet: a tank that drains during play while the jet is on, the water beam
// hanging from the nozzle, and the lift that raises the character when the jet comes on. When
// the tank runs dry the character comes down and three gallons appear near it, inside the board.
class WaterJet : public platform::Component {
 public:
  static constexpr float kFlightHeight = 2.0f;     // world height of the root while flying
  static constexpr float kLiftDuration = 0.5f;     // seconds
  static constexpr float kBeamLinger = 1.0f;       // seconds the fading beam stays
  static constexpr float kHintDelay = 0.35f;       // seconds before the player's gallon hint
  static constexpr int kGallonsPerDrySpell = 3;
  static constexpr float kGallonHeight = 0.25f;
  static constexpr int kGallonMinOffsetX = -3;     // x offsets are whole numbers in [-3, 3)
  static constexpr int kGallonMaxOffsetX = 3;
  static constexpr float kGallonOffsetZ = 6.5f;    // z offsets lie in [-6.5, 6.5]
  // Gallons keep this far inside the walls' faces, so a walking character touches each one and
  // none pokes into a wall.
  static constexpr float kGallonWallMargin = 0.3f;
  // A spot from which almost no draw lands on the board gives up after this many draws.
  static constexpr int kMaxGallonDraws = 1000;

  static constexpr const char* kTypeName = "WaterJet";

  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnStart() override;
  void OnPhysicsStep() override;
  // Tells the beam where its water lands and the character's shadow where the ground under it
  // is, after everything has moved this frame.
  void OnLateFrame() override;

  bool ActiveJet() const { return activeJet; }
  // Tank level: 1 full, 0 empty.
  float Quantity() const { return quantity; }
  // Fills the tank, clears the character's leftover gallons, starts the beam and lifts the
  // character to flight height.
  void ActivateJet();
  // Where a gallon for a character standing at `character` goes: (x + i, 0.25, z + f) for the
  // first draw of i in [-3, 3) and f in [-6.5, 6.5] that lies inside the rectangle; after
  // kMaxGallonDraws rejected draws, the last one clamped into it (and `clamped` is set).
  static platform::Vec3 GallonPosition(const platform::Vec3& character, float minX, float maxX,
                                       float minZ, float maxZ, bool& clamped);

  // Editor-set.
  float rateOfDescent = 0.0f;  // drain per second, as a fraction of a full tank
  platform::Ref<platform::Transform> waterTank;  // the tank model; local scale (1, level, 1)
  platform::Ref<platform::SceneObject> FirePoint;  // the nozzle
  platform::Ref<platform::Camera> Cam;  // kept for scene files
  float MaxLength = 0.0f;               // kept for scene files
  platform::TemplateRef waterJetTemplate;  // the beam effect
  platform::TemplateRef gallonTemplate;    // a gallon root with a WaterGallon below it

  // Run time.
  platform::Ref<platform::SceneObject> Instance;  // the beam of the current flight
  platform::Ref<platform::WaterBeamEffect> LaserScript;   // its stream, if any
  platform::Ref<platform::WaterBeamEffect> LaserScript2;  // its spray, if any
  platform::Ref<CharacterActions> character;

 private:
  void CreateWaterJet();
  void DeactivateJet();
  void SetTankLevel(float level);
  platform::Transform& SpawnGallon();
  platform::Routine GallonFillUI();

  float quantity = 1.0f;
  platform::Ref<platform::Transform> parentCharacter;  // the character's root
  bool activeJet = false;
  platform::Ref<platform::CharacterCapsule> charController;  // the player's root only
  platform::Ref<platform::BlobShadow> shadow;  // on the character's root, if it has one
  // Every beam effect it spawned that may still show (the current flight's, a fading one).
  std::vector<platform::Ref<platform::WaterBeamEffect>> shownBeams;
  std::vector<platform::WaterBeamEffect*> beamScratch;  // a new beam's effects, reused
};

}  // namespace game
