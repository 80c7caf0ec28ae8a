#include "game/match/grid_element.h"

#include <stdexcept>
#include <string>

#include "game/characters/character_actions.h"
#include "game/match/grid_generator.h"
#include "game/match/level_manager.h"
#include "game/presentation/effect_pool.h"
#include "game/presentation/sound_events.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/components/particle_effect.h"
#include "platform/scene/scene.h"

namespace game {
namespace {

// Grass takes the owner's first grass material in slots 0 and 2 and the second in slot 1.
constexpr size_t kGrassSlots = 3;
constexpr size_t kTreeSlots = 1;

int StateIndex(GridElement::State state) { return static_cast<int>(state); }

}  // namespace

static_assert(TileLayers::kCapacity == GridElement::kStateCount, "a tile holds one layer per state");

GridElement::GridElement() = default;

// Defined here because Layer is only forward-declared where the class is, and destroying the
// vector needs the complete type.
GridElement::~GridElement() = default;

void GridElement::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "currentState", currentState);
  Field(visitor, "timeToChangeState", timeToChangeState);
  layers.Visit(visitor, "layers");
  Field(visitor, "destroyVFX", destroyVFX);
  Field(visitor, "fortifyVFX", fortifyVFX);
  Field(visitor, "mesh", mesh);
  Field(visitor, "meshRenderer", meshRenderer);
  Field(visitor, "dressing", dressing);
}

// The size must be ready this early: GridGenerator reads Size() right after spawning a tile in
// order to place it. The layers are checked here too, since loaded data can replace the
// constructor's four entries with fewer.
void GridElement::OnCreate() {
  RequireLayers();
  if (!mesh) throw std::invalid_argument("GridElement: 'mesh' is not set, so the tile has no size");
  size = mesh->bounds.size * mesh->GetTransform().LocalScale();
}

void GridElement::OnStart() {
  if (const GridGenerator* board = GridGenerator::Live()) {
    neighbors = GridGenerator::NeighborIds(static_cast<int32_t>(coordinates.x),
                                           static_cast<int32_t>(coordinates.y), board->height);
  }
  if (const LevelManager* manager = LevelManager::Live()) mainCharacter = manager->mainCharacter;
  highlightEffect = GetComponent<platform::HighlightEffect>();
  if (highlightEffect) highlightEffect->SetEnabled(false);
  if (currentCharacter.Get()) WatererChanged();  // watered before its first activation
  // Room for a burst of each kind showing over every tile at once, made while the board loads.
  if (destroyVFX) EffectPool::Provide(GetScene(), *destroyVFX, 1);
  if (fortifyVFX) EffectPool::Provide(GetScene(), *fortifyVFX, 1);
}

bool GridElement::RefreshHighlight() {
  if (!IsActiveAndEnabled()) return false;
  if (highlightEffect) highlightEffect->SetEnabled(mainCharacter && currentCharacter == mainCharacter);
  return true;
}

void GridElement::WatererChanged() {
  // The outline follows at the next physics step, in the order the board laid its tiles; a
  // tile without a board has no step to wait for.
  if (GridGenerator* board = GridGenerator::Live()) {
    board->RefreshAtNextStep(*this);
  } else {
    RefreshHighlight();
  }
}

// With a board height of 10, column 3 and row 2 give id 3 + 2 * 10 = 23. The board is checked
// first, so a failed call changes neither the coordinates nor the id.
void GridElement::SetId(int32_t x, int32_t z) {
  const GridGenerator* board = GridGenerator::Live();
  if (!board) throw std::logic_error("GridElement: tiles are numbered by a live GridGenerator");
  coordinates = platform::Vec2(static_cast<float>(x), static_cast<float>(z));
  id = x + z * board->height;
}

void GridElement::CharacterWatering(CharacterActions& character) {
  const platform::Ref<CharacterActions> watering(&character);
  if (!(watering == currentCharacter)) {
    // A new waterer steps the tile at once: its timer starts full.
    t = timeToChangeState;
    currentCharacter = watering;
    WatererChanged();
  }
  // The call comes once per frame, so the timer takes the frame's game time: growth lasts the
  // same seconds at any frame rate.
  t += platform::Time::DeltaTime();
  if (t >= timeToChangeState || currentState == State::Empty) {
    t = 0.0f;
    ChangeState();
  }
}

void GridElement::ChangeState() {
  RequireLayers();
  const platform::Ref<CharacterActions> watering = currentCharacter;
  if (!watering.Get()) return;  // nobody has watered this tile yet
  const platform::Ref<CharacterActions> owner = OwnerOf(currentState);
  const bool owns = owner && owner == watering;
  const bool byPlayer = mainCharacter && watering == mainCharacter;

  switch (currentState) {
    case State::Empty:
      HandLandTo(watering);
      currentState = State::Simple;
      if (byPlayer) SoundEvents::Raise(GameSound::Claim);
      break;
    case State::Simple:
      if (owns) {
        currentState = State::Fortified;
        if (byPlayer) LevelUpVFX();
        if (byPlayer) SoundEvents::Raise(GameSound::Grow);
        OwnerOf(State::Fortified) = watering;
      } else {
        // Knocked back to bare land; the last Simple owner keeps counting it.
        RaiseKnock(byPlayer, owner);
        currentState = State::Empty;
      }
      break;
    case State::Fortified:
      if (owns) {
        currentState = State::MegaFortified;
        if (byPlayer) LevelUpVFX();
        if (byPlayer) SoundEvents::Raise(GameSound::Grow);
        OwnerOf(State::MegaFortified) = watering;
      } else {
        DestroyLandVFX(owner.Get());
        RaiseKnock(byPlayer, owner);
        currentState = State::Simple;
      }
      break;
    case State::MegaFortified:
      if (owns) return;  // fully grown
      DestroyLandVFX(owner.Get());
      RaiseKnock(byPlayer, owner);
      currentState = State::Fortified;
      break;
  }
  FillState(currentState);
}

void GridElement::HandLandTo(const platform::Ref<CharacterActions>& taker) {
  // The land unit moves from the last Simple owner, dead or alive (a dead owner's record stays
  // readable), so every count stays equal to the tiles it names.
  platform::Ref<CharacterActions>& simpleOwner = OwnerOf(State::Simple);
  if (CharacterActions* previous = simpleOwner.Get()) previous->LoseLand();
  taker.Get()->GainLand();
  simpleOwner = taker;
}

void GridElement::ReleaseWaterer() {
  if (!currentCharacter.Get()) return;
  currentCharacter = nullptr;
  WatererChanged();
}

const platform::Ref<CharacterActions>& GridElement::LandOwner() const {
  static const platform::Ref<CharacterActions> kNobody;
  if (layers.size() <= static_cast<size_t>(StateIndex(State::Simple))) return kNobody;
  return OwnerOf(State::Simple);
}

float GridElement::WateringSecondsToOwn(const CharacterActions& character) const {
  if (currentState == State::Empty) return 0.0f;
  if (layers.size() <= static_cast<size_t>(StateIndex(currentState))) return 0.0f;
  const platform::Ref<CharacterActions>& owner = OwnerOf(currentState);
  if (owner && owner.Get() == &character) return 0.0f;
  // Down to Empty one step per state: the first comes at once (a new waterer's timer starts
  // full), each further one after a full period; the retake from Empty is at once again.
  const int timedSteps = StateIndex(currentState) - 1;
  return timedSteps > 0 ? static_cast<float>(timedSteps) * timeToChangeState : 0.0f;
}

void GridElement::RaiseKnock(bool byPlayer, const platform::Ref<CharacterActions>& owner) const {
  // Only knocks the player takes part in are heard; a rival's fight far away stays quiet.
  if (byPlayer || (mainCharacter && owner == mainCharacter)) SoundEvents::Raise(GameSound::Knock);
}

void GridElement::FillState(State state) {
  const platform::Ref<CharacterActions>& owner = OwnerOf(currentState);
  if (owner && owner->characterSettings && owner->characterSettings->baseColor && meshRenderer) {
    auto& materials = meshRenderer->materials;
    if (materials.empty()) materials.emplace_back();
    materials[0] = owner->characterSettings->baseColor;
  }
  ShowPiece(kGrassPiece, state > State::Simple);
  ShowPiece(kTreesPiece, state > State::Fortified);
  if (mainCharacter && currentCharacter == mainCharacter) RestartHighlight();
  ChangeFortificationMaterials();
}

void GridElement::ChangeFortificationMaterials() {
  // Owners stay readable after death, so a dead owner's land keeps its looks.
  const CharacterActions* owner = OwnerOf(currentState).Get();
  if (!owner || !owner->characterSettings) return;
  const CharacterSettings& looks = *owner->characterSettings;
  if (platform::DressingPiece* grass = ShownPiece(kGrassPiece)) {
    if (grass->slotCount < kGrassSlots) grass->SetSlotCount(kGrassSlots);
    grass->materials[0] = looks.grassOneMaterial;
    grass->materials[1] = looks.grassTwoMaterial;
    grass->materials[2] = looks.grassOneMaterial;
  }
  if (platform::DressingPiece* trees = ShownPiece(kTreesPiece)) {
    if (trees->slotCount < kTreeSlots) trees->SetSlotCount(kTreeSlots);
    trees->materials[0] = looks.treeMaterial;
  }
}

void GridElement::ShowPiece(size_t piece, bool shown) {
  if (!dressing) return;
  if (platform::DressingPiece* found = dressing->Piece(piece)) found->visible = shown;
}

platform::DressingPiece* GridElement::ShownPiece(size_t piece) const {
  if (!dressing || !GetSceneObject().ActiveInHierarchy()) return nullptr;
  platform::DressingPiece* found = dressing->Piece(piece);
  return found && found->visible ? found : nullptr;
}

// The upper bound is exclusive, so the index runs from 0 to 5. Until OnStart() has filled the
// table, each entry is 0.
int32_t GridElement::GetRandomNeighborId() const {
  return neighbors[static_cast<size_t>(platform::Random::Shared().Range(0, kNeighborCount))];
}

// The first drawn id is looked up on the board, and GetGridElement() throws std::out_of_range when
// it lies outside. The second id is returned unchecked, so callers must allow for one off the
// board.
int32_t GridElement::GetSecondaryNeighborId() const {
  const GridGenerator* board = GridGenerator::Live();
  if (!board) throw std::logic_error("GridElement: neighbour lookups need a live GridGenerator");
  return board->GetGridElement(GetRandomNeighborId()).GetRandomNeighborId();
}

platform::Ref<CharacterActions>& GridElement::OwnerOf(State state) {
  return layers.Owner(static_cast<size_t>(StateIndex(state)));
}

const platform::Ref<CharacterActions>& GridElement::OwnerOf(State state) const {
  return layers.Owner(static_cast<size_t>(StateIndex(state)));
}

// OwnerOf() indexes without a bounds check, so this has to pass before any owner is read.
// FillState() and ChangeFortificationMaterials() do not repeat it and rely on the check in
// OnCreate().
void GridElement::RequireLayers() const {
  if (layers.size() < static_cast<size_t>(kStateCount)) {
    throw std::invalid_argument("GridElement: 'layers' needs one entry per state (4), has " +
                                std::to_string(layers.size()));
  }
}

void GridElement::LevelUpVFX() {
  if (!fortifyVFX) return;
  EffectPool::Play(
      GetScene(), *fortifyVFX, GetTransform().Position() + platform::Vec3(0.0f, kLevelUpEffectHeight, 0.0f),
      kLevelUpEffectLifetime);
}

void GridElement::DestroyLandVFX(const CharacterActions* owner) {
  if (!destroyVFX) return;
  platform::SceneObject* effect = EffectPool::Play(
      GetScene(), *destroyVFX, GetTransform().Position() + platform::Vec3(0.0f, kDestroyEffectHeight, 0.0f),
      kDestroyEffectLifetime);
  auto* particles = effect ? effect->GetComponentInChildren<platform::ParticleEffect>(true) : nullptr;
  if (particles && owner && owner->characterSettings && owner->characterSettings->baseColor) {
    particles->startColor = owner->characterSettings->baseColor->color;
  }
}

void GridElement::RestartHighlight() {
  if (!highlightEffect) return;
  // The effect may already be on from OnPhysicsStep(), and enabling it again would then be no
  // change; switching it off first makes each state step a fresh start.
  highlightEffect->SetEnabled(false);
  highlightEffect->SetEnabled(true);
}

}  // namespace game
