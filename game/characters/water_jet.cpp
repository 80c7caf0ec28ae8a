#include "game/characters/water_jet.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "framework/tween/animate.h"
#include "game/characters/beam_landing.h"
#include "game/characters/character_actions.h"
#include "game/characters/shadow_ground.h"
#include "game/match/grid_generator.h"
#include "game/match/level_manager.h"
#include "game/presentation/effect_pool.h"
#include "game/presentation/ui_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/scene/scene.h"
#include "platform/scene/spawn_pool.h"

namespace game {
namespace {
// Beams a jet keeps track of at once: its flight's two effects and the pairs still fading out.
constexpr size_t kShownBeamRoom = 16;
// A beam lingers a second after its tank runs dry, shorter than a refilled tank lasts.
constexpr size_t kBeamsOutAtOnce = 2;
}  // namespace

void WaterJet::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "rateOfDescent", rateOfDescent);
  Field(visitor, "waterTank", waterTank);
  Field(visitor, "FirePoint", FirePoint);
  Field(visitor, "Cam", Cam);
  Field(visitor, "MaxLength", MaxLength);
  Field(visitor, "waterJetTemplate", waterJetTemplate);
  Field(visitor, "gallonTemplate", gallonTemplate);
}

void WaterJet::OnStart() {
  character = GetComponentInParent<CharacterActions>();
  if (!character) {
    throw std::invalid_argument("WaterJet: no CharacterActions on this object or its ancestors");
  }
  shownBeams.reserve(kShownBeamRoom);
  // Beams hang under the jet while they fade: room for them among its children.
  GetTransform().ReserveChildren(GetTransform().Children().size() + kShownBeamRoom / 2);
  // A dry spell's gallons are cleared soon after take-off, long before the tank runs dry again.
  character->waterGallons.reserve(kGallonsPerDrySpell);
  // The pools are made and sized now, not at the first dry spell: a character has one dry
  // spell's gallons out at once, and its beam with the one still fading out.
  if (gallonTemplate) platform::SpawnPool::Provide(GetScene(), *gallonTemplate, kGallonsPerDrySpell);
  (void)GetScene().System<platform::SpawnPool>();
  if (!GetScene().Headless()) {
    if (waterJetTemplate) platform::SpawnPool::Provide(GetScene(), *waterJetTemplate, kBeamsOutAtOnce);
    (void)GetScene().System<EffectPool>();  // likewise, where effects show
  }
  parentCharacter = character->GetTransform().Parent();
  if (parentCharacter) {
    charController = parentCharacter->GetComponent<platform::CharacterCapsule>();
    // Headless scenes draw nothing, so their shadows need no ground.
    if (!GetScene().Headless()) shadow = parentCharacter->GetComponent<platform::BlobShadow>();
  }
  // Every character starts the match in the air with a full tank.
  ActivateJet();
}

void WaterJet::OnPhysicsStep() {
  if (!activeJet || !LevelManager::IsPlaying()) return;
  // The rate is a share of the full tank per second: 0.1 empties it in about ten seconds.
  quantity -= platform::Time::FixedDeltaTime() * rateOfDescent;
  // Exactly 0 is not yet empty; the tank runs dry below it.
  if (quantity < 0.0f) DeactivateJet();
  // DeactivateJet has already reset quantity to 0, so the gauge is not given a negative scale.
  SetTankLevel(quantity);
}

void WaterJet::OnLateFrame() {
  // After every move of the frame, so each beam is drawn where its water lands now; a beam
  // still fading after the tank ran dry too.
  std::erase_if(shownBeams,
                [](const platform::Ref<platform::WaterBeamEffect>& beam) { return !beam; });
  for (const platform::Ref<platform::WaterBeamEffect>& beam : shownBeams) {
    beam->landingHeight = BeamLandingHeight(beam->GetTransform());
  }
  // The character's shadow, likewise where it falls now.
  if (shadow) UpdateShadowGround(*shadow);
}

void WaterJet::ActivateJet() {
  activeJet = true;
  SetTankLevel(1.0f);
  quantity = 1.0f;
  if (character) character->ClearGallons();
  CreateWaterJet();
  if (charController) charController->SetEnabled(false);

  // The lift moves the whole character rather than the jet's own object, which is the fallback
  // when the record has no parent.
  platform::Transform& root = parentCharacter ? *parentCharacter : GetTransform();
  auto lift = framework::Tween::Animate::MoveY(root, kFlightHeight, kLiftDuration,
                                               framework::Tween::Easing::Type::BounceOut);
  // The capsule would fight the lift; it comes back once the character is up.
  lift->OnComplete.AddListener([capsule = charController] {
    // The callback holds its own capsule handle instead of this jet, so it needs nothing from the
    // WaterJet when the lift ends.
    if (capsule) capsule->SetEnabled(true);
  });
}

void WaterJet::CreateWaterJet() {
  // The beam only shows the water (the nozzle's rays do the watering): a scene nothing draws
  // goes without it.
  if (!waterJetTemplate || GetScene().Headless()) return;
  const platform::Transform& nozzle = FirePoint ? FirePoint->GetTransform() : GetTransform();
  // Beams are only named through Refs once gone, so a lingered-out one's storage serves the next.
  platform::SceneObject& beam =
      platform::SpawnPool::Spawn(GetScene(), *waterJetTemplate, nozzle.Position(), nozzle.Rotation());
  beam.GetTransform().SetParent(&GetTransform(), true);

  LaserScript = nullptr;
  LaserScript2 = nullptr;
  beamScratch.clear();
  beam.GetComponentsInChildren(beamScratch, true);
  for (platform::WaterBeamEffect* effect : beamScratch) {
    shownBeams.emplace_back(effect);
    if (effect->kind == platform::WaterBeamEffect::Kind::Stream && !LaserScript) {
      LaserScript = effect;
    } else if (effect->kind == platform::WaterBeamEffect::Kind::Spray && !LaserScript2) {
      LaserScript2 = effect;
    }
  }
  // Point the beam down along the jet's axes.
  beam.GetTransform().SetLocalEulerAngles(platform::Vec3(90.0f, 0.0f, 0.0f));
  Instance = &beam;
}

void WaterJet::DeactivateJet() {
  quantity = 0.0f;
  activeJet = false;
  if (LaserScript) LaserScript->StartFadeOut();
  if (LaserScript2) LaserScript2->StartFadeOut();
  // The delayed removal leaves the beam in place while its effects fade.
  if (Instance) GetScene().Destroy(*Instance, kBeamLinger);
  if (LevelManager::IsMainCharacter(character)) StartRoutine(GallonFillUI());

  // Checked after the shutdown, so the jet is already off and the tank empty when this throws.
  if (!gallonTemplate) throw std::invalid_argument("WaterJet: 'gallonTemplate' is not set");
  for (int gallon = 0; gallon < kGallonsPerDrySpell; ++gallon) {
    platform::Transform& spawned = SpawnGallon();
    if (character) character->AddWaterGallon(spawned);
  }
}

void WaterJet::SetTankLevel(float level) {
  if (waterTank) waterTank->SetLocalScale(platform::Vec3(1.0f, level, 1.0f));
}

platform::Vec3 WaterJet::GallonPosition(const platform::Vec3& character, float minX, float maxX,
                                        float minZ, float maxZ, bool& clamped) {
  platform::Random& random = platform::Random::Shared();
  platform::Vec3 position(0.0f);
  // Redraws until a spot falls inside, edges included. With x limits of 0 and 20 and the character
  // at 19, an offset of 3 gives 22 and is rejected, while 1 gives 20 and is accepted.
  for (int draw = 0; draw < kMaxGallonDraws; ++draw) {
    const int offsetX = random.Range(kGallonMinOffsetX, kGallonMaxOffsetX);
    const float offsetZ = random.Range(-kGallonOffsetZ, kGallonOffsetZ);
    position = platform::Vec3(character.x + static_cast<float>(offsetX), kGallonHeight,
                              character.z + offsetZ);
    const bool outside =
        position.x < minX || position.x > maxX || position.z < minZ || position.z > maxZ;
    if (!outside) {
      clamped = false;
      return position;
    }
  }
  clamped = true;
  // The last rejected draw is pulled onto the nearest edge, so 22 becomes 20. The draw limit
  // guarantees an end even when no offset can land inside.
  position.x = platform::math::Clamp(position.x, minX, maxX);
  position.z = platform::math::Clamp(position.z, minZ, maxZ);
  return position;
}

platform::Transform& WaterJet::SpawnGallon() {
  const GridGenerator* board = GridGenerator::Live();
  if (!board || !board->Built()) {
    throw std::logic_error("WaterJet: gallons are placed inside the board, and there is none");
  }
  const platform::Vec3 origin = character ? character->GetTransform().Position()
                                          : GetTransform().Position();
  // The board's bounds reach past the right and far walls; only the area inside the walls,
  // short of their faces, is where a walking character can reach a gallon.
  const GridGenerator::Rect area = board->InsideWalls().Inset(kGallonWallMargin);
  bool clamped = false;
  const platform::Vec3 position =
      GallonPosition(origin, area.minX, area.maxX, area.minZ, area.maxZ, clamped);
  if (clamped) {
    char message[192];
    std::snprintf(message, sizeof message,
                  "WaterJet: no gallon spot inside the board after %d draws around (%.2f, %.2f); "
                  "placed at (%.2f, %.2f)",
                  kMaxGallonDraws, origin.x, origin.z, position.x, position.z);
    platform::Log::Error(message);
  }
  // Drawn first, spawned once: a rejected copy would exist for the rest of the frame and its
  // trigger could still be touched.
  // Gallons nobody reads once gone: a destroyed one's storage serves a later drop.
  platform::SceneObject& gallon = platform::SpawnPool::Spawn(GetScene(), *gallonTemplate);
  gallon.GetTransform().SetPosition(position);
  return gallon.GetTransform();
}

platform::Routine WaterJet::GallonFillUI() {
  co_yield platform::Wait::Seconds(kHintDelay);
  // The manager is looked up after the wait, so one that disappears during the delay is simply
  // skipped.
  if (UIManager* ui = UIManager::InstanceRef().Live()) ui->SetGallonFill(true);
}

}  // namespace game
