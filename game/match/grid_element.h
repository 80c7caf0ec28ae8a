#pragma once

#include <array>
#include <cstdint>

#include "game/match/tile_layers.h"
#include "game/match/tile_state.h"
#include "platform/assets/field_visitor.h"
#include "platform/core/math.h"
#include "platform/render/components/highlight_effect.h"
#include "platform/render/components/mesh_dressing.h"
#include "platform/render/components/mesh_filter.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace game {

class CharacterActions;

// One hexagonal land tile. While a character's jet points at it the tile counts watering time and
// steps one state at a time: up under the owner of its current state, down under anyone else,
// and from Empty always up to Simple under whoever waters it, which moves one unit of conquered
// land from the tile's last Simple owner to the waterer. It dresses itself for its state and
// owner, bursts when a rival knocks it down, and outlines itself while the player waters it.
// The tile is the only writer of its waterer (`currentCharacter`) and its layers' owners; the
// characters' land counts change only when it hands its land unit over (see CharacterActions).
// It has no step hook of its own: when its waterer changes the board refreshes its outline at
// the next physics step (GridGenerator::RefreshAtNextStep), so idle tiles cost nothing per step.
class GridElement : public platform::Component {
 public:
  using State = TileState;
  static constexpr int kStateCount = 4;
  static constexpr int kNeighborCount = 6;
  static constexpr float kLevelUpEffectHeight = 0.25f;
  static constexpr float kLevelUpEffectLifetime = 2.0f;
  static constexpr float kDestroyEffectHeight = 0.5f;
  static constexpr float kDestroyEffectLifetime = 1.2f;
  // The pieces of the tile's dressing: grass from Fortified up, trees at MegaFortified.
  static constexpr size_t kGrassPiece = 0;
  static constexpr size_t kTreesPiece = 1;

  GridElement();
  ~GridElement() override;

  static constexpr const char* kTypeName = "GridElement";

  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnCreate() override;
  void OnStart() override;

  // Stores the board coordinates and the id derived from them (stride: the board's height).
  void SetId(int32_t x, int32_t z);
  // The tile's measured size: its mesh bounds scaled by the mesh's local scale.
  const platform::Vec3& Size() const { return size; }
  // A character reports that its nozzle points at this tile (once per frame while it does).
  void CharacterWatering(CharacterActions& character);
  // The character watering this tile moved to another tile or landed: the tile forgets its
  // waterer, whoever that is by now, so the next one to water it steps it at once.
  void ReleaseWaterer();
  // The character whose land count holds this tile (the owner of its Simple layer), or none. It
  // stays set while rivals knock the tile back to Empty, until somebody retakes it.
  const platform::Ref<CharacterActions>& LandOwner() const;
  // Watering seconds `character` needs, arriving fresh, until the tile is its own Simple land or
  // better: each knock-down after the first costs `timeToChangeState`; the first knock, the
  // retake from Empty and a tile it owns already cost nothing.
  float WateringSecondsToOwn(const CharacterActions& character) const;
  // One state step for `currentCharacter`.
  void ChangeState();
  // Refreshes the tile's looks for `state`.
  void FillState(State state);
  // Puts the current layer owner's materials on the visible dressings.
  void ChangeFortificationMaterials();
  // A neighbour id drawn at random; it may lie off the board.
  int32_t GetRandomNeighborId() const;
  // A random neighbour id of the tile under a random neighbour id of this one (the first draw
  // must land on the board).
  int32_t GetSecondaryNeighborId() const;
  // Shows the outline exactly while the player is the waterer. False when the tile is not active
  // and enabled, so it has to be asked again later.
  bool RefreshHighlight();
  // The watering timer, seconds.
  float WateringTime() const { return t; }

  // Editor-set.
  State currentState = State::Empty;
  float timeToChangeState = 0.0f;  // watering seconds per state step
  TileLayers layers;               // one entry per state, indexed by the state's value
  platform::TemplateRef destroyVFX;  // burst when a rival knocks a dressed tile down
  platform::TemplateRef fortifyVFX;  // effect when the player raises its own tile
  platform::Ref<platform::MeshFilter> mesh;
  platform::Ref<platform::MeshRenderer> meshRenderer;
  platform::Ref<platform::MeshDressing> dressing;  // grass and trees (kGrassPiece, kTreesPiece)

  // Run time.
  // Watering now, or the last one that did; written only by CharacterWatering and ReleaseWaterer.
  platform::Ref<CharacterActions> currentCharacter;
  platform::Ref<platform::HighlightEffect> highlightEffect;
  platform::Vec2 coordinates{0.0f};  // (column x, row z)
  int32_t id = 0;
  std::array<int32_t, kNeighborCount> neighbors{};

 private:
  platform::Ref<CharacterActions>& OwnerOf(State state);
  const platform::Ref<CharacterActions>& OwnerOf(State state) const;
  void HandLandTo(const platform::Ref<CharacterActions>& taker);
  void RequireLayers() const;
  void LevelUpVFX();
  void RaiseKnock(bool byPlayer, const platform::Ref<CharacterActions>& owner) const;
  void DestroyLandVFX(const CharacterActions* owner);
  void RestartHighlight();
  void WatererChanged();
  void ShowPiece(size_t piece, bool shown);
  // A shown piece of a tile in play, whose slots take the owner's looks; otherwise nullptr.
  platform::DressingPiece* ShownPiece(size_t piece) const;

  platform::Vec3 size{0.0f};
  float t = 0.0f;
  platform::Ref<CharacterActions> mainCharacter;
};

}  // namespace game
