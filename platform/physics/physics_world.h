#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/aabb.h"
#include "platform/physics/body_def.h"
#include "platform/physics/capsule_move.h"
#include "platform/physics/character_settings.h"
#include "platform/physics/collider_def.h"
#include "platform/physics/collider_id.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/posed_shape.h"
#include "platform/physics/ray_hit.h"
#include "platform/physics/side_table.h"
#include "platform/physics/trigger_event.h"
#include "platform/physics/uniform_grid.h"

namespace platform {

// A deterministic collision world: colliders (box, sphere, vertical capsule, hex prism),
// ray casts, character-capsule moves, rigid bodies and trigger overlaps. It knows nothing of
// scene objects; each collider carries a user-data slot for its owner.
//
// Calls that name a collider throw std::invalid_argument for a destroyed (stale) or null id,
// and for non-finite or negative input. Iteration follows collider indices, never addresses,
// so the same calls give the same results. After warm-up, steps, moves and ray casts allocate
// nothing.
class PhysicsWorld {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(const PhysicsSettings& settings = PhysicsSettings{});
  // Leaves its grids' cell lists to the next world made in this engine context.
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- Colliders -------------------------------------------------------------------------
  ColliderId CreateCollider(const ColliderDef& def);
  // Also removes its rigid body; the id and every copy of it become stale.
  void DestroyCollider(ColliderId id);
  bool IsValid(ColliderId id) const {
    return id.generation != 0 && id.index < colliders_.size() && hot_[id.index].alive &&
           colliders_[id.index].generation == id.generation;
  }
  size_t ColliderCount() const { return liveCount_; }
  // Makes room for `count` more colliders at once (a board about to be laid), so creating them
  // grows no storage one doubling at a time.
  void ReserveAdditional(size_t count);

  const ColliderDef& Get(ColliderId id) const;
  Aabb Bounds(ColliderId id) const;
  // The owner pushes moved transforms here at any time.
  void SetPose(ColliderId id, const Pose& pose);
  // SetPose, then SetLayer when the layer differs: what following a moved object takes.
  void SetPoseAndLayer(ColliderId id, const Pose& pose, int layer);
  void SetPosition(ColliderId id, const Vec3& position);
  void SetShape(ColliderId id, const Shape& shape);
  void SetEnabled(ColliderId id, bool enabled);
  void SetLayer(ColliderId id, int layer);
  void SetCollisionMask(ColliderId id, uint32_t mask);
  void SetTag(ColliderId id, uint32_t tag);
  void SetTrigger(ColliderId id, bool isTrigger);
  void SetUserData(ColliderId id, uint64_t userData);

  // --- Ray casts -------------------------------------------------------------------------
  // Nearest enabled collider on a layer of `layerMask` along the ray; colliders that contain
  // the origin are skipped, triggers only when the world settings say so. `direction` need
  // not be unit length (a zero direction hits nothing).
  std::optional<RayHit> Raycast(const Vec3& origin, const Vec3& direction,
                                float maxDistance = kInfinity, uint32_t layerMask = kAllLayers);
  // Several casts along the same ray in one walk: hits[i] is exactly what Raycast with
  // layerMasks[i] returns (same collider, distance and tie-break). At most kMaxRayMasks masks;
  // `hits` must be as long as `layerMasks`.
  static constexpr size_t kMaxRayMasks = 4;
  void RaycastEach(const Vec3& origin, const Vec3& direction, float maxDistance,
                   std::span<const uint32_t> layerMasks, std::span<std::optional<RayHit>> hits);
  // The same two casts into plain slots, for callers that cast every frame: Raycast fills `hit`
  // and says whether it found one; RaycastEach fills hits[i] for each mask that found something
  // and returns those masks as bits (bit i for layerMasks[i]), leaving the other slots as they were.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
               RayHit& hit);
  uint32_t RaycastEach(const Vec3& origin, const Vec3& direction, float maxDistance,
                       std::span<const uint32_t> layerMasks, std::span<RayHit> hits);

  // --- Character capsules ----------------------------------------------------------------
  void SetCharacterSettings(ColliderId capsule, const CharacterSettings& settings);
  const CharacterSettings& GetCharacterSettings(ColliderId capsule) const;
  // Moves a capsule collider (without rigid body) by `displacement`, colliding and sliding
  // against enabled non-trigger colliders on layers of its collision mask. Sub-steps keep every
  // step at most half the radius, so thin walls cannot be passed. A disabled capsule does not
  // move. Contacts are valid until the next move.
  CapsuleMove MoveCapsule(ColliderId capsule, const Vec3& displacement);

  // --- Rigid bodies ----------------------------------------------------------------------
  // Attaches a body to a sphere, capsule or box collider. Bodies collide with enabled
  // non-trigger colliders that have no body (tiles, walls, capsules), never with each other;
  // a body whose collider is a trigger passes through everything.
  void AddBody(ColliderId id, const BodyDef& def = BodyDef{});
  void RemoveBody(ColliderId id);
  bool HasBody(ColliderId id) const { return Checked(id).body >= 0; }
  const BodyDef& GetBody(ColliderId id) const;
  // The pose of a collider with a rigid body, or null when it has none.
  const Pose* BodyPose(ColliderId id) const {
    const ColliderSlot& slot = Checked(id);
    return slot.body >= 0 ? &slot.def.pose : nullptr;
  }
  void SetVelocity(ColliderId id, const Vec3& velocity);
  void SetUseGravity(ColliderId id, bool useGravity);
  void SetKinematic(ColliderId id, bool isKinematic);

  // --- Stepping --------------------------------------------------------------------------
  // Integrates the bodies over `dt` seconds, then reports each non-trigger collider that
  // started overlapping an enabled trigger since the last step. The span is owned by the
  // world and valid until the next step.
  std::span<const TriggerEvent> Step(float dt);
  std::span<const TriggerEvent> TriggerEvents() const { return events_; }

  const PhysicsSettings& Settings() const { return settings_; }
  void SetGravity(const Vec3& gravity);
  void SetRaysHitTriggers(bool hit) { settings_.raysHitTriggers = hit; }
  // Rays straight up or down test only the one grid cell they stay in, with a shape test made
  // for them; the answers are the general walk's to the bit. Off only to compare the two, in
  // tests and benchmarks.
  void SetColumnRays(bool on) { columnRays_ = on; }

  // Broad-phase figures, for tests and tuning: the grid, and how many exact shape tests the
  // last ray cast, capsule move or step ran.
  const UniformGrid& Grid() {
    EnsureGrid();
    return grid_;
  }
  uint32_t LastShapeTestCount() const { return shapeTests_; }

 private:
  // What broad-phase filtering reads for every nearby collider, packed apart from the shapes
  // so that scanning a cell stays in cache.
  struct ColliderHot {
    Aabb bounds;
    uint32_t queryStamp = 0;
    int8_t layer = 0;  // 0..31
    bool alive = false;
    bool enabled = false;
    bool isTrigger = false;
    bool hasBody = false;
    bool mobile = false;  // listed in mobiles_
  };
  struct ColliderSlot {
    ColliderDef def;
    // Next to the user data at the end of def: a ray hit reads both.
    uint32_t generation = 1;
    PosedShape posed;
    UniformGrid::CellRange cells;
    // In the room the cell range leaves before the next 4-byte field.
    bool changed = false;  // listed in changed_: its overlaps must be found anew
    int32_t body = -1;      // index into bodies_, or -1
    int32_t rare = -1;      // index into rare_ for a trigger or capsule, or -1
    int32_t blockers = -1;  // index into blockerCaches_ once it has moved itself, or -1
    // The low bits of the step it last moved at: read only while it is among the mobiles, which
    // it leaves after a few quiet steps, so their difference to the step count never wraps.
    uint32_t lastMoveStep = 0;
    uint32_t overlapPairs = 0;  // how many of overlaps_ it is in
  };
  // What only triggers and capsules use, kept apart so that the many plain colliders of a
  // board (tiles, walls) do not carry it.
  struct ColliderRare {
    UniformGrid::CellRange triggerCells;  // in triggerGrid_, while a trigger
    CharacterSettings character;
  };
  // The fixed colliders (no body, not mobile) near a mover that may block it, by index, valid
  // while fixedVersion_ is unchanged and the mover's queries stay inside `region`.
  struct BlockerCache {
    Aabb region;
    uint32_t mask = 0;
    uint64_t version = 0;
    std::vector<uint32_t> items;
  };
  struct BodySlot {
    uint32_t collider = 0;
    BodyDef def;
    // The rotation its owner last placed it with, before normalising: bodies follow objects
    // that move every frame, mostly without turning, and the same rotation needs no new root.
    Quat rawRotation = math::Identity();
    bool rawRotationKnown = false;
    // Left at rest by the last step with nothing near that could push it, the fixed colliders
    // then at restFixedVersion and its mask restMask: it stays so while it, they and its mask
    // do not change and no mobile collider comes near (see StepBody).
    bool restingFree = false;
    uint32_t restMask = 0;
    uint64_t restFixedVersion = 0;
  };
  struct OverlapPair {
    ColliderId trigger;
    ColliderId other;
    bool operator==(const OverlapPair&) const = default;
    bool operator<(const OverlapPair& o) const {
      return trigger != o.trigger ? trigger < o.trigger : other < o.other;
    }
  };

  static size_t ReserveHeadroom(size_t count);
  [[noreturn]] static void RejectStale();
  ColliderSlot& Checked(ColliderId id) {
    return const_cast<ColliderSlot&>(std::as_const(*this).Checked(id));
  }
  const ColliderSlot& Checked(ColliderId id) const {
    if (!IsValid(id)) RejectStale();
    return colliders_[id.index];
  }
  BodySlot& CheckedBody(ColliderId id);
  ColliderId IdOf(uint32_t index) const { return ColliderId{index, colliders_[index].generation}; }
  void SyncHot(uint32_t index);
  void MarkChanged(uint32_t index);
  // After the shape or pose changed; `moved` when only the position did.
  void Repose(uint32_t index, bool moved = false);
  void FileInGrids(uint32_t index);
  void EnsureGrid();
  void RebuildGrid();
  uint32_t NextStamp();
  void ReindexBodies();
  // The nearest hit so far of one mask of a cast.
  struct RayNearest {
    uint32_t mask = 0;
    float best = 0.0f;
    uint32_t index = 0;
    Vec3 normal{0.0f};
    bool found = false;
    bool done = false;  // a lone cast with this mask would have stopped walking
  };
  static void CheckRay(const Vec3& origin, const Vec3& direction, float maxDistance,
                       size_t maskCount, size_t hitCount);
  // The casts behind RaycastEach, for a fixed number of masks so their loops unroll: the column
  // path for a ray straight up or down, else the grid walk. Each fills the slots of the masks
  // that found something and returns them as bits.
  uint32_t CastEach(const Vec3& origin, const Vec3& direction, float maxDistance,
                    std::span<const uint32_t> layerMasks, RayHit* hits);
  // CastN for the optional-slot RaycastEach: every slot is set or emptied.
  template <size_t N>
  void CastIntoOptionals(const Vec3& origin, const Vec3& direction, float maxDistance,
                         const uint32_t* layerMasks, std::optional<RayHit>* hits);
  // `hitSlot(q)` gives the RayHit to fill for mask q.
  template <size_t N, typename HitSlot>
  uint32_t CastN(const Vec3& origin, const Vec3& direction, float maxDistance,
                 const uint32_t* layerMasks, HitSlot hitSlot);
  template <size_t N>
  void WalkRay(const Vec3& origin, const Vec3& unit, float maxDistance, RayNearest* nearest);
  // Kept inside each cast that calls it: a call of its own costs a lone column ray about a tenth.
  template <size_t N>
  [[gnu::always_inline]] inline void CastColumn(const Vec3& origin, const Vec3& unit, RayNearest* nearest);
  // Tests the colliders of `items` that a vertical ray through `origin` may meet against it;
  // `inverseY` is 1 / unit.y.
  template <size_t N>
  void ScanColumn(std::span<const uint32_t> items, const Vec3& origin, const Vec3& unit,
                  float inverseY, RayNearest* nearest);
  template <size_t N>
  void TestColumnCandidate(uint32_t item, const Vec3& origin, const Vec3& unit, float inverseY,
                           RayNearest* nearest);

  // Collects into candidates_, by index, the enabled non-trigger colliders near `bounds` that a
  // mover with `mask` collides with, skipping `self` (and bodies when `staticOnly`): the fixed
  // ones from the mover's cache, the mobile ones and bodies as they are now.
  void GatherBlockers(const Aabb& bounds, uint32_t self, uint32_t mask, bool staticOnly);
  BlockerCache& BlockerCacheOf(uint32_t mover);
  // The rare part of a collider, made (with defaults) at first use; kept until it is destroyed.
  ColliderRare& RareOf(uint32_t index);
  void ReleaseRare(ColliderSlot& slot);
  UniformGrid::CellRange& TriggerCells(const ColliderSlot& slot) {
    return rare_[slot.rare].triggerCells;
  }
  const CharacterSettings& CharacterOf(const ColliderSlot& slot) const;
  void FillBlockerCache(BlockerCache& cache, const Aabb& region, uint32_t self, uint32_t mask);
  void AddLiveBlocker(uint32_t item, const Aabb& bounds, uint32_t self, uint32_t mask);
  // Whether AddLiveBlocker would take one of the mobile colliders.
  bool MobileMayBlock(const Aabb& bounds, uint32_t self, uint32_t mask) const;
  // Whether a body that ended the last step resting free stays so this step without a look.
  bool StillRestingFree(const BodySlot& body, const ColliderSlot& slot, const Vec3& step) const;
  // Book-keeping of the fixed set that the caches hold: any change to a fixed collider, one
  // leaving or joining the set, moves fixedVersion_ on.
  void FixedChanged(uint32_t index);
  // Enabled and not a trigger: only such colliders are ever held by a cache.
  bool Blocks(uint32_t index) const;
  void NoteMoved(uint32_t index);
  void LeaveMobiles(uint32_t index);
  void SettleMobiles();
  Vec3 CapsulePush(const Contact& contact) const;
  // The deepest overlap of `shape` with the gathered candidates (capsules left out when asked);
  // false when it overlaps none.
  bool DeepestOverlap(const PosedShape& shape, bool skipCapsules, Contact& deepest,
                      uint32_t& deepestOther);
  void ResolveCapsuleStep(uint32_t self, Vec3& position, float stepLength,
                          const Vec3& moveDirection);
  void RecordCapsuleContact(uint32_t other, const Contact& contact);
  void StepBody(BodySlot& body, float dt);
  void FindTriggerOverlaps();
  // Whether some pair of the last step lost one of its colliders or has one that changed.
  bool OverlapsNeedSorting() const;
  void KeepUnchangedOverlaps();
  void FindOverlapsOfTrigger(uint32_t trigger);
  void FindTriggersOverlapping(uint32_t other);
  void ListTrigger(uint32_t index);
  void UnlistTrigger(uint32_t index);

  PhysicsSettings settings_;
  std::vector<ColliderSlot> colliders_;
  std::vector<ColliderHot> hot_;  // parallel to colliders_
  std::vector<uint32_t> freeSlots_;
  SideTable<ColliderRare> rare_;
  size_t liveCount_ = 0;
  std::vector<BodySlot> bodies_;  // sorted by collider index
  size_t triggerCount_ = 0;
  // Every trigger, in no order, while there have never been more than kListedTriggers at once
  // (triggersListed_); up to kScannedTriggers of them are scanned instead of the trigger grid.
  static constexpr size_t kListedTriggers = 64;
  static constexpr size_t kScannedTriggers = 16;
  std::vector<uint32_t> listedTriggers_;
  bool triggersListed_ = true;

  UniformGrid grid_;         // every collider
  UniformGrid triggerGrid_;  // triggers only, so moving colliders find them without the tiles
  bool gridStale_ = true;    // must be rebuilt before use; not maintained meanwhile
  bool gridRebuildWanted_ = false;  // maintained, but too much lies outside: rebuild when safe
  uint32_t stamp_ = 0;
  uint32_t shapeTests_ = 0;
  bool columnRays_ = true;

  std::vector<uint32_t> candidates_;
  PosedShape moverShape_;  // the shape of the capsule or body being moved, where it is now
  SideTable<BlockerCache> blockerCaches_;
  // Colliders without a body that moved lately (character capsules, things placed by hand),
  // by index: looked at as they are by every gather instead of being cached.
  std::vector<uint32_t> mobiles_;
  uint64_t fixedVersion_ = 1;
  uint64_t stepCount_ = 0;
  std::vector<uint32_t> touchingOthers_;
  std::vector<Contact> touchingContacts_;
  std::vector<CapsuleContact> capsuleContacts_;
  uint8_t capsuleFlags_ = CollidedNone;
  float capsuleCosSlope_ = 1.0f;
  float capsuleSlopeDegrees_ = 0.0f;  // whose cosine capsuleCosSlope_ is

  // Trigger overlaps of the last step, sorted; pairs of colliders that have not changed since
  // are carried over instead of being tested again.
  std::vector<OverlapPair> overlaps_;
  bool staleOverlaps_ = false;  // a collider in overlaps_ was destroyed since the last step
  std::vector<OverlapPair> keptOverlaps_;
  std::vector<OverlapPair> freshOverlaps_;
  std::vector<OverlapPair> mergedOverlaps_;
  std::vector<uint32_t> changed_;
  std::vector<TriggerEvent> events_;
};

}  // namespace platform
