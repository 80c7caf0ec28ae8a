#include "platform/physics/physics_world.h"

#include "platform/physics/left_over_grids.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {
namespace {

// Overlaps shallower than this are left alone, so resting contacts do not jitter.
constexpr float kPenetrationSlop = 1e-4f;
// Passes of the deepest-first push-out per sub-step.
constexpr int kCapsulePasses = 8;
constexpr int kBodyPasses = 4;
// A huge capsule move is cut short after this many sub-steps rather than taking longer steps.
constexpr int kMaxCapsuleSubsteps = 4096;
constexpr float kMinCapsuleStep = 1e-4f;
constexpr float kMinBodyStep = 1e-2f;
// Contacts whose normal points down by more than this count as "above".
constexpr float kAboveThreshold = 1e-3f;
// Items outside the broad-phase grid before it is laid out anew.
constexpr size_t kMaxOutsideItems = 64;
// A mover's cache of fixed blockers covers its query grown by this much, so that it lasts for
// several steps of walking.
constexpr float kBlockerCacheMargin = 0.5f;
constexpr size_t kBlockerCacheReserve = 64;
// At most this many colliders without a body count as mobile; one that stays put this many
// steps is fixed again.
constexpr size_t kMaxMobiles = 16;
constexpr uint64_t kMobileQuietSteps = 50;

bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Failed checks end here as std::invalid_argument. The setters check before they write, so a
// rejected argument leaves the collider as it was.
[[noreturn]] void Reject(const std::string& what) {
  throw std::invalid_argument("physics: " + what);
}

// Zero sizes pass, so a shape may be flat or a mere point. NaN and infinity fail through isfinite,
// which a plain comparison with 0 would not ensure.
void ValidateShape(const Shape& shape) {
  switch (shape.type) {
    case ShapeType::Box:
      if (!IsFinite(shape.size) || shape.size.x < 0.0f || shape.size.y < 0.0f ||
          shape.size.z < 0.0f) {
        Reject("box size must be finite and not negative");
      }
      return;
    case ShapeType::Sphere:
      if (!std::isfinite(shape.radius) || shape.radius < 0.0f) Reject("bad sphere radius");
      return;
    case ShapeType::Capsule:
    case ShapeType::HexPrism:
      if (!std::isfinite(shape.radius) || shape.radius < 0.0f || !std::isfinite(shape.height) ||
          shape.height < 0.0f) {
        Reject("radius and height must be finite and not negative");
      }
      return;
  }
  // A type without a case above lands here, so a new ShapeType is refused until it gets its own
  // check.
  Reject("unknown shape type");
}

[[noreturn]] void RejectPose() { Reject("pose must be finite with a non-zero rotation"); }

Pose ValidatedPose(const Pose& pose) {
  const Quat& q = pose.rotation;
  const float lengthSq = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (!IsFinite(pose.position) || !std::isfinite(lengthSq) || lengthSq < 1e-12f) RejectPose();
  return Pose{pose.position, q / std::sqrt(lengthSq)};
}

bool SameBits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ValidateLayer(int layer) {
  if (layer < 0 || layer > 31) Reject("layer must lie in 0..31");
}

// The layer must already be validated, because shifting a 32-bit value by 32 or more is undefined.
// Layer 3 tests the bit worth 8.
bool OnLayer(uint32_t mask, int layer) { return (mask >> static_cast<uint32_t>(layer)) & 1u; }

}  // namespace

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : settings_(settings) {
  if (!IsFinite(settings.gravity) || !std::isfinite(settings.cellSize) ||
      settings.cellSize <= 0.0f || settings.maxBodySubsteps < 1) {
    Reject("bad world settings");
  }
  // Scratch lists of a capsule move, sized up front so a crowded step does not grow them.
  constexpr size_t kContactScratch = 32;
  touchingOthers_.reserve(kContactScratch);
  // The trigger pairs of a step and their events, sized up front as well: a step with more
  // gallons on the board than before does not grow them.
  constexpr size_t kOverlapScratch = 64;
  for (auto* pairs : {&overlaps_, &mergedOverlaps_, &keptOverlaps_, &freshOverlaps_}) pairs->reserve(kOverlapScratch);
  events_.reserve(kOverlapScratch);
  listedTriggers_.reserve(kListedTriggers);
  candidates_.reserve(kBlockerCacheReserve);
  mobiles_.reserve(kMaxMobiles);
  // Triggers and capsules of a match (characters, pickups) take their rare parts from here.
  constexpr size_t kRareReserve = 64;
  rare_.Reserve(kRareReserve);
  touchingContacts_.reserve(kContactScratch);
  capsuleContacts_.reserve(kContactScratch);
  // The grids' cells grow where colliders crowd; the lists an ended world left keep that room.
  LeftOverGrids& leftOver = EngineContext::Current().Part<LeftOverGrids>();
  grid_.AdoptCells(std::move(leftOver.solidCells));
  triggerGrid_.AdoptCells(std::move(leftOver.triggerCells));
}

PhysicsWorld::~PhysicsWorld() {
  LeftOverGrids& leftOver = EngineContext::Current().Part<LeftOverGrids>();
  leftOver.solidCells = grid_.TakeCells();
  leftOver.triggerCells = triggerGrid_.TakeCells();
}

// --- Colliders ---------------------------------------------------------------------------

void PhysicsWorld::RejectStale() { Reject("stale or null collider id"); }

// Room kept past a reservation for the few colliders play adds after a board is laid (pickups,
// effects). Without it the first of them doubles the whole store while the old one is still
// held, which for a big board is the largest allocation of a match.
size_t PhysicsWorld::ReserveHeadroom(size_t count) {
  constexpr size_t kMinHeadroom = 256;
  return std::max(kMinHeadroom, count / 32);
}

void PhysicsWorld::ReserveAdditional(size_t count) {
  const size_t reused = std::min(count, freeSlots_.size());
  const size_t slots = colliders_.size() + count - reused + ReserveHeadroom(count);
  colliders_.reserve(slots);
  hot_.reserve(slots);
  // Any of them may be destroyed in play: the free list holds them all without growing then.
  freeSlots_.reserve(slots);
  // Every new collider is listed until the next step.
  changed_.reserve(changed_.size() + count + ReserveHeadroom(count));
}

ColliderId PhysicsWorld::CreateCollider(const ColliderDef& def) {
  ValidateShape(def.shape);
  ValidateLayer(def.layer);
  const Pose pose = ValidatedPose(def.pose);

  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(colliders_.size());
    colliders_.emplace_back();
    hot_.emplace_back();
  }
  ColliderSlot& slot = colliders_[index];
  slot.def = def;
  slot.def.pose = pose;
  slot.posed = PosedShape::Make(slot.def.shape, pose);
  slot.cells = UniformGrid::CellRange{};
  slot.body = -1;
  if (def.isTrigger || def.shape.type == ShapeType::Capsule) RareOf(index);
  hot_[index].alive = true;
  hot_[index].mobile = false;
  SyncHot(index);
  if (Blocks(index)) FixedChanged(index);
  ++liveCount_;
  if (def.isTrigger) {
    ++triggerCount_;
    ListTrigger(index);
  }
  MarkChanged(index);
  // A capsule's blocker cache is set up now, not at its first move in the middle of play.
  if (def.shape.type == ShapeType::Capsule) BlockerCacheOf(index);
  if (!gridStale_) {
    if (grid_.Covers(slot.posed.bounds)) {
      FileInGrids(index);
    } else {
      gridStale_ = true;  // lay the grids out anew over everything at the next query
    }
  }
  return IdOf(index);
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
  ColliderSlot& slot = Checked(id);
  if (slot.body >= 0) RemoveBody(id);
  if (!gridStale_) {
    grid_.Remove(id.index, slot.cells);
    if (slot.def.isTrigger) triggerGrid_.Remove(id.index, TriggerCells(slot));
  }
  if (slot.def.isTrigger) {
    --triggerCount_;
    UnlistTrigger(id.index);
  }
  if (hot_[id.index].mobile) {
    LeaveMobiles(id.index);
  } else if (Blocks(id.index)) {
    FixedChanged(id.index);
  }
  if (slot.overlapPairs > 0) {
    staleOverlaps_ = true;  // its pairs go at the next step
    slot.overlapPairs = 0;
  }
  blockerCaches_.Give(slot.blockers);
  ReleaseRare(slot);
  hot_[id.index].alive = false;
  if (++slot.generation == 0) slot.generation = 1;
  // The free list takes room for every slot at once, when the slots grew, rather than a little
  // at a time in the frames that destroy.
  if (freeSlots_.size() == freeSlots_.capacity()) freeSlots_.reserve(colliders_.capacity());
  freeSlots_.push_back(id.index);
  --liveCount_;
}

const ColliderDef& PhysicsWorld::Get(ColliderId id) const { return Checked(id).def; }

Aabb PhysicsWorld::Bounds(ColliderId id) const { return Checked(id).posed.bounds; }

void PhysicsWorld::SyncHot(uint32_t index) {
  const ColliderSlot& slot = colliders_[index];
  ColliderHot& hot = hot_[index];
  hot.bounds = slot.posed.bounds;
  hot.layer = static_cast<int8_t>(slot.def.layer);
  hot.enabled = slot.def.enabled;
  hot.isTrigger = slot.def.isTrigger;
  hot.hasBody = slot.body >= 0;
}

// Queues a collider for the overlap search of the next Step. The flag keeps an index from entering
// changed_ twice, however often the collider is edited in between.
void PhysicsWorld::MarkChanged(uint32_t index) {
  ColliderSlot& slot = colliders_[index];
  if (slot.changed) return;
  slot.changed = true;
  changed_.push_back(index);
}

void PhysicsWorld::FileInGrids(uint32_t index) {
  ColliderSlot& slot = colliders_[index];
  slot.cells = grid_.Insert(index, slot.posed.bounds);
  if (slot.def.isTrigger) TriggerCells(slot) = triggerGrid_.Insert(index, slot.posed.bounds);
}

void PhysicsWorld::Repose(uint32_t index, bool moved) {
  ColliderSlot& slot = colliders_[index];
  if (moved) {
    slot.posed.MoveTo(slot.def.shape, slot.def.pose);
  } else {
    slot.posed = PosedShape::Make(slot.def.shape, slot.def.pose);
  }
  SyncHot(index);
  MarkChanged(index);
  if (slot.body < 0) NoteMoved(index);
  if (gridStale_) return;
  slot.cells = grid_.Update(index, slot.cells, slot.posed.bounds);
  if (slot.def.isTrigger) {
    UniformGrid::CellRange& triggerCells = TriggerCells(slot);
    triggerCells = triggerGrid_.Update(index, triggerCells, slot.posed.bounds);
  }
  if (grid_.OutsideCount() > kMaxOutsideItems) gridRebuildWanted_ = true;
}

void PhysicsWorld::SetPose(ColliderId id, const Pose& pose) {
  ColliderSlot& slot = Checked(id);
  Pose validated;
  BodySlot* body = slot.body >= 0 ? &bodies_[static_cast<size_t>(slot.body)] : nullptr;
  if (body && body->rawRotationKnown && SameBits(pose.rotation, body->rawRotation)) {
    if (!IsFinite(pose.position)) RejectPose();
    validated = Pose{pose.position, slot.def.pose.rotation};
  } else {
    validated = ValidatedPose(pose);
    if (body) {
      body->rawRotation = pose.rotation;
      body->rawRotationKnown = true;
    }
  }
  // Placing a collider where it already is changes nothing, and its overlaps need no new look.
  if (Identical(validated, slot.def.pose)) return;
  // Round shapes ignore the rotation, so for them a new rotation is only a move as well.
  const bool moved =
      slot.posed.IsRound() || SameBits(validated.rotation, slot.def.pose.rotation);
  slot.def.pose = validated;
  Repose(id.index, moved);
}

void PhysicsWorld::SetPoseAndLayer(ColliderId id, const Pose& pose, int layer) {
  SetPose(id, pose);
  if (colliders_[id.index].def.layer != layer) SetLayer(id, layer);
}

void PhysicsWorld::SetPosition(ColliderId id, const Vec3& position) {
  ColliderSlot& slot = Checked(id);
  if (!IsFinite(position)) Reject("position must be finite");
  if (Identical(position, slot.def.pose.position)) return;
  slot.def.pose.position = position;
  Repose(id.index, true);
}

void PhysicsWorld::SetShape(ColliderId id, const Shape& shape) {
  ColliderSlot& slot = Checked(id);
  ValidateShape(shape);
  if (slot.body >= 0 && shape.type == ShapeType::HexPrism)
    Reject("a rigid body cannot be a hex prism");
  slot.def.shape = shape;
  Repose(id.index);
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
  ColliderSlot& slot = Checked(id);
  if (slot.def.enabled == enabled) return;
  slot.def.enabled = enabled;
  SyncHot(id.index);
  MarkChanged(id.index);
  // A trigger blocks nothing, enabled or not.
  if (!slot.def.isTrigger) FixedChanged(id.index);
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
  ColliderSlot& slot = Checked(id);
  ValidateLayer(layer);
  slot.def.layer = layer;
  SyncHot(id.index);
  MarkChanged(id.index);
  if (Blocks(id.index)) FixedChanged(id.index);
}

void PhysicsWorld::SetCollisionMask(ColliderId id, uint32_t mask) {
  Checked(id).def.collisionMask = mask;
  // The mask has no hot copy to refresh, but a trigger's mask decides what it overlaps, so its
  // pairs must be tested again.
  MarkChanged(id.index);
}

void PhysicsWorld::SetTag(ColliderId id, uint32_t tag) { Checked(id).def.tag = tag; }

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
  ColliderSlot& slot = Checked(id);
  if (slot.def.isTrigger == isTrigger) return;
  slot.def.isTrigger = isTrigger;
  triggerCount_ += isTrigger ? 1 : static_cast<size_t>(-1);
  if (isTrigger) {
    RareOf(id.index);
    ListTrigger(id.index);
  } else {
    UnlistTrigger(id.index);
  }
  if (!gridStale_) {
    if (isTrigger) {
      TriggerCells(slot) = triggerGrid_.Insert(id.index, slot.posed.bounds);
    } else {
      triggerGrid_.Remove(id.index, TriggerCells(slot));
    }
  }
  SyncHot(id.index);
  MarkChanged(id.index);
  FixedChanged(id.index);
}

void PhysicsWorld::SetUserData(ColliderId id, uint64_t userData) {
  Checked(id).def.userData = userData;
}

// --- Broad phase -------------------------------------------------------------------------

void PhysicsWorld::EnsureGrid() {
  if (gridStale_ || gridRebuildWanted_) RebuildGrid();
}

void PhysicsWorld::RebuildGrid() {
  bool any = false;
  Aabb region{Vec3{-1.0f}, Vec3{1.0f}};
  for (uint32_t index = 0; index < colliders_.size(); ++index) {
    if (!hot_[index].alive) continue;
    region = any ? region.Union(hot_[index].bounds) : hot_[index].bounds;
    any = true;
  }
  // Leave room around the content so that small moves and new colliders stay inside.
  const Vec3 extent = region.max - region.min;
  const float margin = std::max(settings_.cellSize, 0.1f * std::max(extent.x, extent.z));
  grid_.Reset(region.Inflated(margin), settings_.cellSize);
  triggerGrid_.Reset(region.Inflated(margin), settings_.cellSize);
  // Counted first, so that each cell's run is laid out once with its room.
  for (uint32_t index = 0; index < colliders_.size(); ++index) {
    if (!hot_[index].alive) continue;
    grid_.Count(hot_[index].bounds);
    if (hot_[index].isTrigger) triggerGrid_.Count(hot_[index].bounds);
  }
  grid_.LayOut();
  triggerGrid_.LayOut();
  for (uint32_t index = 0; index < colliders_.size(); ++index) {
    if (hot_[index].alive) FileInGrids(index);
  }
  gridStale_ = false;
  gridRebuildWanted_ = false;
}

// Gives each query its own number. A collider spanning several cells is met several times, and a
// matching stamp shows that it was already handled. When the counter wraps to 0, old stamps are
// cleared so that none can match by chance.
uint32_t PhysicsWorld::NextStamp() {
  if (++stamp_ == 0) {
    for (ColliderHot& hot : hot_) hot.queryStamp = 0;
    stamp_ = 1;
  }
  return stamp_;
}

void PhysicsWorld::GatherBlockers(const Aabb& bounds, uint32_t self, uint32_t mask,
                                  bool staticOnly) {
  const int32_t cacheIndex = colliders_[self].blockers;
  BlockerCache& cache =
      cacheIndex >= 0 ? blockerCaches_[cacheIndex] : BlockerCacheOf(self);
  if (cache.version != fixedVersion_ || cache.mask != mask || !cache.region.Contains(bounds)) {
    FillBlockerCache(cache, bounds.Inflated(kBlockerCacheMargin), self, mask);
  }
  // Index order throughout, so ties always break the same way: the cache is kept sorted and
  // the few live ones are put in their places.
  candidates_.clear();
  for (uint32_t item : cache.items) {
    if (hot_[item].bounds.Overlaps(bounds)) candidates_.push_back(item);
  }
  for (uint32_t item : mobiles_) AddLiveBlocker(item, bounds, self, mask);
  if (staticOnly) return;
  for (const BodySlot& body : bodies_) AddLiveBlocker(body.collider, bounds, self, mask);
}

PhysicsWorld::ColliderRare& PhysicsWorld::RareOf(uint32_t index) {
  return rare_.Take(colliders_[index].rare, [](ColliderRare&) {},
                    [](ColliderRare& rare) { rare = ColliderRare{}; });
}

void PhysicsWorld::ReleaseRare(ColliderSlot& slot) { rare_.Give(slot.rare); }

PhysicsWorld::BlockerCache& PhysicsWorld::BlockerCacheOf(uint32_t mover) {
  return blockerCaches_.Take(
      colliders_[mover].blockers,
      [](BlockerCache& cache) { cache.items.reserve(kBlockerCacheReserve); },
      [](BlockerCache& cache) { cache.version = 0; });  // never filled
}

void PhysicsWorld::FillBlockerCache(BlockerCache& cache, const Aabb& region, uint32_t self,
                                    uint32_t mask) {
  cache.items.clear();
  const uint32_t stamp = NextStamp();
  grid_.ForEachNear(region, [&](uint32_t item) {
    ColliderHot& other = hot_[item];
    if (other.queryStamp == stamp) return;
    other.queryStamp = stamp;
    if (item == self || !other.enabled || other.isTrigger || other.hasBody || other.mobile) return;
    if (!OnLayer(mask, other.layer) || !other.bounds.Overlaps(region)) return;
    cache.items.push_back(item);
  });
  std::sort(cache.items.begin(), cache.items.end());
  cache.region = region;
  cache.mask = mask;
  cache.version = fixedVersion_;
}

void PhysicsWorld::AddLiveBlocker(uint32_t item, const Aabb& bounds, uint32_t self,
                                  uint32_t mask) {
  const ColliderHot& other = hot_[item];
  if (item == self || !other.enabled || other.isTrigger || !OnLayer(mask, other.layer)) return;
  if (!other.bounds.Overlaps(bounds)) return;
  // Gathered in index order; a live one mostly comes after the rest.
  if (candidates_.empty() || candidates_.back() <= item) {
    candidates_.push_back(item);
  } else {
    candidates_.insert(std::upper_bound(candidates_.begin(), candidates_.end(), item), item);
  }
}

bool PhysicsWorld::MobileMayBlock(const Aabb& bounds, uint32_t self, uint32_t mask) const {
  for (uint32_t item : mobiles_) {
    const ColliderHot& other = hot_[item];
    if (item == self || !other.enabled || other.isTrigger || !OnLayer(mask, other.layer)) continue;
    if (other.bounds.Overlaps(bounds)) return true;
  }
  return false;
}

bool PhysicsWorld::Blocks(uint32_t index) const {
  const ColliderHot& hot = hot_[index];
  return hot.enabled && !hot.isTrigger;
}

void PhysicsWorld::FixedChanged(uint32_t index) {
  if (colliders_[index].body < 0 && !hot_[index].mobile) ++fixedVersion_;
}

void PhysicsWorld::NoteMoved(uint32_t index) {
  colliders_[index].lastMoveStep = static_cast<uint32_t>(stepCount_);
  ColliderHot& hot = hot_[index];
  if (hot.mobile) return;
  // No cache holds a trigger or a disabled collider, so its moves change none of them.
  if (!Blocks(index)) return;
  ++fixedVersion_;  // it leaves the fixed set, or changes inside it when the list is full
  if (mobiles_.size() >= kMaxMobiles) return;
  hot.mobile = true;
  mobiles_.insert(std::upper_bound(mobiles_.begin(), mobiles_.end(), index), index);
}

void PhysicsWorld::LeaveMobiles(uint32_t index) {
  hot_[index].mobile = false;
  const auto found = std::lower_bound(mobiles_.begin(), mobiles_.end(), index);
  if (found != mobiles_.end() && *found == index) mobiles_.erase(found);
}

void PhysicsWorld::SettleMobiles() {
  std::erase_if(mobiles_, [&](uint32_t index) {
    const uint32_t quiet = static_cast<uint32_t>(stepCount_) - colliders_[index].lastMoveStep;
    if (quiet <= kMobileQuietSteps) return false;
    hot_[index].mobile = false;
    if (Blocks(index)) ++fixedVersion_;  // back among the fixed colliders the caches hold
    return true;
  });
}

// --- Character capsules ------------------------------------------------------------------

void PhysicsWorld::SetCharacterSettings(ColliderId capsule, const CharacterSettings& settings) {
  ColliderSlot& slot = Checked(capsule);
  if (slot.def.shape.type != ShapeType::Capsule) Reject("character settings need a capsule");
  if (!std::isfinite(settings.slopeLimitDegrees) || !std::isfinite(settings.skinWidth) ||
      settings.skinWidth < 0.0f) {
    Reject("bad character settings");
  }
  CharacterSettings& character = RareOf(capsule.index).character;
  character = settings;
  character.slopeLimitDegrees = std::clamp(settings.slopeLimitDegrees, 0.0f, 90.0f);
}

const CharacterSettings& PhysicsWorld::GetCharacterSettings(ColliderId capsule) const {
  return CharacterOf(Checked(capsule));
}

const CharacterSettings& PhysicsWorld::CharacterOf(const ColliderSlot& slot) const {
  // A collider made as something else and given a capsule shape later has none of its own.
  static const CharacterSettings kDefaults{};
  return slot.rare >= 0 ? rare_[slot.rare].character : kDefaults;
}

CapsuleMove PhysicsWorld::MoveCapsule(ColliderId capsule, const Vec3& displacement) {
  ColliderSlot& slot = Checked(capsule);
  if (slot.def.shape.type != ShapeType::Capsule) Reject("only a capsule collider can be moved");
  if (slot.body >= 0) Reject("a capsule with a rigid body is moved by the world's step");
  if (!IsFinite(displacement)) Reject("displacement must be finite");
  capsuleContacts_.clear();
  capsuleFlags_ = CollidedNone;
  CapsuleMove result;
  shapeTests_ = 0;
  if (!slot.def.enabled) return result;
  EnsureGrid();

  const float length = glm::length(displacement);
  const float maxStep = std::max(slot.posed.radius * 0.5f, kMinCapsuleStep);
  // A move no longer than one sub-step (most are) is that one step: the quotients below would
  // give back the displacement and its length.
  int steps = 1;
  Vec3 step = displacement;
  float stepLength = length;
  if (!(length <= maxStep)) {
    const float idealSteps = std::max(1.0f, std::ceil(length / maxStep));
    steps = static_cast<int>(std::min(idealSteps, static_cast<float>(kMaxCapsuleSubsteps)));
    step = displacement / idealSteps;
    stepLength = glm::length(step);
  }
  const Vec3 moveDirection = length > 0.0f ? displacement / length : Vec3{0.0f};
  // One character moves every step with the same slope limit: its cosine is kept.
  const float slopeLimit = CharacterOf(slot).slopeLimitDegrees;
  if (!SameBits(slopeLimit, capsuleSlopeDegrees_)) {
    capsuleSlopeDegrees_ = slopeLimit;
    capsuleCosSlope_ = std::cos(capsuleSlopeDegrees_ * kDegToRad);
  }

  const Vec3 start = slot.def.pose.position;
  Vec3 position = start;
  moverShape_ = slot.posed;
  for (int i = 0; i < steps; ++i) {
    position += step;
    ResolveCapsuleStep(capsule.index, position, stepLength, moveDirection);
  }
  if (!Identical(position, start)) {
    slot.def.pose.position = position;
    Repose(capsule.index, true);
  }
  result.flags = capsuleFlags_;
  result.moved = position - start;
  result.contacts = capsuleContacts_;
  return result;
}

void PhysicsWorld::ResolveCapsuleStep(uint32_t self, Vec3& position, float stepLength,
                                      const Vec3& moveDirection) {
  const ColliderSlot& mover = colliders_[self];
  const float skin = CharacterOf(mover).skinWidth;
  PosedShape& shape = moverShape_;
  const auto moveShape = [&] { shape.MoveTo(mover.def.shape, Pose{position, mover.def.pose.rotation}); };
  moveShape();
  const Aabb reach = shape.bounds.Inflated(skin + stepLength);
  GatherBlockers(reach, self, mover.def.collisionMask, false);

  bool settled = false;  // free of every candidate where it ended
  for (int pass = 0; pass < kCapsulePasses; ++pass) {
    touchingOthers_.clear();
    touchingContacts_.clear();
    int deepest = -1;
    for (uint32_t other : candidates_) {
      Contact contact;
      ++shapeTests_;
      if (!Contact::Find(shape, colliders_[other].posed, skin, contact)) continue;
      if (contact.separation < -kPenetrationSlop &&
          (deepest < 0 || contact.separation < touchingContacts_[deepest].separation)) {
        deepest = static_cast<int>(touchingContacts_.size());
      }
      touchingOthers_.push_back(other);
      touchingContacts_.push_back(contact);
    }
    if (deepest < 0) {
      settled = true;
      break;
    }

    const Contact& contact = touchingContacts_[deepest];
    position += CapsulePush(contact);
    moveShape();
    RecordCapsuleContact(touchingOthers_[deepest], contact);
  }
  // What the capsule now rests against and keeps pressing into also counts as a hit.
  for (size_t i = 0; i < touchingOthers_.size(); ++i) {
    if (glm::dot(moveDirection, touchingContacts_[i].normal) < -1e-4f) {
      RecordCapsuleContact(touchingOthers_[i], touchingContacts_[i]);
    }
  }
  // A body that keeps pressing in (a rival squeezing the capsule into a corner) may have pushed
  // it into fixed geometry. Colliders without a body have the last word: the capsule ends free
  // of them, and is left overlapping the body instead. A body's push can carry the capsule past
  // what was gathered for this step, so the fixed colliders are gathered again where it is now.
  // Ended free of all it gathered, and still within where it gathered them: none can overlap.
  if (settled && reach.Contains(shape.bounds.Inflated(skin))) return;
  for (int pass = 0; pass < kCapsulePasses; ++pass) {
    GatherBlockers(shape.bounds.Inflated(skin), self, mover.def.collisionMask, true);
    Contact deepest;
    uint32_t deepestOther = 0;
    if (!DeepestOverlap(shape, false, deepest, deepestOther)) break;
    position += CapsulePush(deepest);
    moveShape();
    RecordCapsuleContact(deepestOther, deepest);
  }
}

// Searches candidates_, so GatherBlockers must have run for the shape's surroundings. The two
// outputs are written only when an overlap is found. On equal depth the earlier candidate stays,
// which is the one with the lower index.
bool PhysicsWorld::DeepestOverlap(const PosedShape& shape, bool skipCapsules, Contact& deepest,
                                  uint32_t& deepestOther) {
  bool overlapping = false;
  for (uint32_t other : candidates_) {
    if (skipCapsules && colliders_[other].def.shape.type == ShapeType::Capsule) continue;
    Contact contact;
    ++shapeTests_;
    // The negative limit makes Find ignore overlaps no deeper than the slop.
    if (!Contact::Find(shape, colliders_[other].posed, -kPenetrationSlop, contact)) continue;
    if (!overlapping || contact.separation < deepest.separation) {
      deepest = contact;
      deepestOther = other;
      overlapping = true;
    }
  }
  return overlapping;
}

// Out of one overlap. Walkable ground lifts the capsule straight up (no creep down slopes);
// steep ground pushes it back level (no climbing); the rest along the normal.
Vec3 PhysicsWorld::CapsulePush(const Contact& contact) const {
  const float depth = -contact.separation;
  const Vec3& n = contact.normal;
  const Vec2 level{n.x, n.z};
  const float levelLength = glm::length(level);
  // Rising by h gains h times n.y along the normal, so a depth of 0.4 with n.y at 0.8 needs a lift
  // of 0.5. The second test matters at a limit of 90 degrees, where the cosine is about 0 and a
  // vertical wall would lead to a division by zero.
  if (n.y >= capsuleCosSlope_ && n.y > 1e-3f) return Vec3{0.0f, depth / n.y, 0.0f};
  // For a normal of (0.8, 0.6, 0) and a depth of 0.4 the level push is 0.8 times 0.4 / 0.64, or
  // 0.5 along x. Nearly vertical normals are excluded, since their level push would grow to more
  // than twenty times the depth.
  if (n.y > 0.0f && levelLength > 0.05f) {
    return Vec3{level.x, 0.0f, level.y} * (depth / (levelLength * levelLength));
  }
  return n * depth;
}

void PhysicsWorld::RecordCapsuleContact(uint32_t other, const Contact& contact) {
  const float up = contact.normal.y;
  if (up >= capsuleCosSlope_) {
    capsuleFlags_ |= CollidedBelow;
  } else if (up < -kAboveThreshold) {
    capsuleFlags_ |= CollidedAbove;
  } else {
    capsuleFlags_ |= CollidedSides;
  }
  const ColliderId id = IdOf(other);
  const CapsuleContact entry{contact.point, contact.normal, id, colliders_[other].def.userData};
  for (CapsuleContact& known : capsuleContacts_) {
    if (known.other == id) {
      known = entry;
      return;
    }
  }
  capsuleContacts_.push_back(entry);
}

// --- Rigid bodies ------------------------------------------------------------------------

PhysicsWorld::BodySlot& PhysicsWorld::CheckedBody(ColliderId id) {
  ColliderSlot& slot = Checked(id);
  if (slot.body < 0) Reject("collider has no rigid body");
  return bodies_[static_cast<size_t>(slot.body)];
}

// Inserting or erasing shifts later entries of bodies_, so the positions stored in the collider
// slots must be written again.
void PhysicsWorld::ReindexBodies() {
  for (size_t i = 0; i < bodies_.size(); ++i)
    colliders_[bodies_[i].collider].body = static_cast<int32_t>(i);
}

void PhysicsWorld::AddBody(ColliderId id, const BodyDef& def) {
  ColliderSlot& slot = Checked(id);
  if (slot.body >= 0) Reject("collider already has a rigid body");
  if (slot.def.shape.type == ShapeType::HexPrism)
    Reject("a rigid body needs a sphere, capsule or box");
  if (!IsFinite(def.velocity)) Reject("velocity must be finite");
  // It leaves the fixed or the mobile colliders: bodies are looked at as they are.
  if (hot_[id.index].mobile) {
    LeaveMobiles(id.index);
  } else if (Blocks(id.index)) {
    FixedChanged(id.index);
  }
  const auto at =
      std::lower_bound(bodies_.begin(), bodies_.end(), id.index,
                       [](const BodySlot& body, uint32_t index) { return body.collider < index; });
  bodies_.insert(at, BodySlot{id.index, def});
  ReindexBodies();
  SyncHot(id.index);
}

void PhysicsWorld::RemoveBody(ColliderId id) {
  ColliderSlot& slot = Checked(id);
  if (slot.body < 0) Reject("collider has no rigid body");
  bodies_.erase(bodies_.begin() + slot.body);
  slot.body = -1;
  ReindexBodies();
  SyncHot(id.index);
  if (Blocks(id.index)) FixedChanged(id.index);  // joins the fixed colliders
}

const BodyDef& PhysicsWorld::GetBody(ColliderId id) const {
  const ColliderSlot& slot = Checked(id);
  if (slot.body < 0) Reject("collider has no rigid body");
  return bodies_[static_cast<size_t>(slot.body)].def;
}

void PhysicsWorld::SetVelocity(ColliderId id, const Vec3& velocity) {
  if (!IsFinite(velocity)) Reject("velocity must be finite");
  CheckedBody(id).def.velocity = velocity;
}

void PhysicsWorld::SetUseGravity(ColliderId id, bool useGravity) {
  CheckedBody(id).def.useGravity = useGravity;
}

void PhysicsWorld::SetKinematic(ColliderId id, bool isKinematic) {
  CheckedBody(id).def.isKinematic = isKinematic;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  if (!IsFinite(gravity)) Reject("gravity must be finite");
  settings_.gravity = gravity;
}

// A body resting free at the last step, not changed since (a change marks it), with the same
// mask and fixed colliders, that stays where it is: its one sub-step would gather only mobile
// colliders, so unless one of them is near it would find nothing and stay at rest again.
bool PhysicsWorld::StillRestingFree(const BodySlot& body, const ColliderSlot& slot,
                                    const Vec3& step) const {
  if (!body.restingFree || slot.changed || body.restFixedVersion != fixedVersion_ ||
      body.restMask != slot.def.collisionMask) {
    return false;
  }
  const Vec3& position = slot.def.pose.position;
  return Identical(position + step, position) &&
         !MobileMayBlock(slot.posed.bounds.Inflated(0.0f), body.collider, slot.def.collisionMask);
}

void PhysicsWorld::StepBody(BodySlot& body, float dt) {
  ColliderSlot& slot = colliders_[body.collider];
  if (!slot.def.enabled || body.def.isKinematic) return;
  Vec3& velocity = body.def.velocity;
  if (body.def.useGravity) velocity += settings_.gravity * dt;

  float smallestExtent = slot.posed.radius;
  if (slot.def.shape.type == ShapeType::Box) {
    smallestExtent =
        std::min(std::min(slot.posed.BoxHalf().x, slot.posed.BoxHalf().y), slot.posed.BoxHalf().z);
  }
  const float maxStep = std::max(smallestExtent * 0.5f, kMinBodyStep);
  const Vec3 displacement = velocity * dt;
  const float distance = glm::length(displacement);
  // At rest or moving less than one sub-step (most bodies): one step of the whole displacement,
  // which is what the quotients below would give.
  float steps = 1.0f;
  Vec3 step = displacement;
  float stepLength = distance;
  if (!(distance <= maxStep)) {
    steps = std::clamp(std::ceil(distance / maxStep), 1.0f,
                       static_cast<float>(settings_.maxBodySubsteps));
    step = displacement / steps;
    stepLength = glm::length(step);
  }

  Vec3 position = slot.def.pose.position;
  if (slot.def.isTrigger) {  // a trigger body passes through everything
    slot.def.pose.position = position + displacement;
    Repose(body.collider, true);
    return;
  }
  const bool resting = distance == 0.0f;  // then one sub-step of length 0
  if (resting && StillRestingFree(body, slot, step)) return;
  body.restingFree = false;
  bool gatheredAny = false;
  // The shape where the body is now: its own posed shape while it stays where it is (most
  // bodies do not move by themselves), a moved copy once it leaves.
  const PosedShape* shape = &slot.posed;
  bool copied = false;
  const auto moveShape = [&] {
    if (Identical(position, slot.def.pose.position)) {
      shape = &slot.posed;
      return;
    }
    if (!copied) moverShape_ = slot.posed;
    copied = true;
    moverShape_.MoveTo(slot.def.shape, Pose{position, slot.def.pose.rotation});
    shape = &moverShape_;
  };
  for (int i = 0; i < static_cast<int>(steps); ++i) {
    position += step;
    moveShape();
    GatherBlockers(shape->bounds.Inflated(stepLength), body.collider, slot.def.collisionMask, true);
    if (candidates_.empty()) continue;  // nothing near enough to push it
    gatheredAny = true;
    // Move out of the overlap and drop the velocity into the surface (no bounce, no friction).
    const auto pushOut = [&](const Contact& overlap) {
      position -= overlap.normal * overlap.separation;
      const float into = glm::dot(velocity, overlap.normal);
      if (into < 0.0f) velocity -= overlap.normal * into;
      moveShape();
    };
    Contact deepest;
    uint32_t other = 0;
    bool crowded = false;  // pushed out of a character capsule
    for (int pass = 0; pass < kBodyPasses && DeepestOverlap(*shape, false, deepest, other); ++pass) {
      crowded = crowded || colliders_[other].def.shape.type == ShapeType::Capsule;
      pushOut(deepest);
    }
    // A character capsule crowding the body may have pushed it into fixed geometry; that
    // geometry has the last word, and the body is left overlapping the capsule instead.
    for (int pass = 0; crowded && pass < kBodyPasses; ++pass) {
      GatherBlockers(shape->bounds, body.collider, slot.def.collisionMask, true);
      if (!DeepestOverlap(*shape, true, deepest, other)) break;
      pushOut(deepest);
    }
  }
  if (Identical(position, slot.def.pose.position)) {  // at rest: nothing to re-file or re-test
    if (resting && !gatheredAny) {
      body.restingFree = true;
      body.restMask = slot.def.collisionMask;
      body.restFixedVersion = fixedVersion_;
    }
    return;
  }
  slot.def.pose.position = position;
  Repose(body.collider, true);
}

// --- Stepping ----------------------------------------------------------------------------

std::span<const TriggerEvent> PhysicsWorld::Step(float dt) {
  if (!std::isfinite(dt) || dt < 0.0f) Reject("step must be finite and not negative");
  EnsureGrid();
  shapeTests_ = 0;
  ++stepCount_;
  for (BodySlot& body : bodies_) StepBody(body, dt);
  EnsureGrid();
  FindTriggerOverlaps();
  SettleMobiles();
  return events_;
}

bool PhysicsWorld::OverlapsNeedSorting() const {
  if (staleOverlaps_) return true;
  for (uint32_t index : changed_) {
    if (colliders_[index].overlapPairs > 0) return true;
  }
  return false;
}

// Pairs whose two colliders did not change since the last step still overlap: they go to
// keptOverlaps_, and the colliders of the rest count them no more.
void PhysicsWorld::KeepUnchangedOverlaps() {
  keptOverlaps_.clear();
  for (const OverlapPair& pair : overlaps_) {
    const bool triggerLive = IsValid(pair.trigger);
    const bool otherLive = IsValid(pair.other);
    if (triggerLive && otherLive && !colliders_[pair.trigger.index].changed &&
        !colliders_[pair.other.index].changed) {
      keptOverlaps_.push_back(pair);
      continue;
    }
    if (triggerLive) --colliders_[pair.trigger.index].overlapPairs;
    if (otherLive) --colliders_[pair.other.index].overlapPairs;
  }
  staleOverlaps_ = false;
}

void PhysicsWorld::FindTriggerOverlaps() {
  freshOverlaps_.clear();
  events_.clear();
  // Most steps change nothing that is in a pair: then every pair is kept without a look.
  const bool sorting = OverlapsNeedSorting();
  if (sorting) KeepUnchangedOverlaps();
  // Whatever changed is tested anew: a trigger against everything near it, anything else
  // against the triggers near it that did not change.
  if (triggerCount_ > 0) {
    for (uint32_t index : changed_) {
      const ColliderHot& hot = hot_[index];
      if (!hot.alive || !hot.enabled) continue;
      if (hot.isTrigger) {
        FindOverlapsOfTrigger(index);
      } else {
        FindTriggersOverlapping(index);
      }
    }
  }
  for (uint32_t index : changed_) colliders_[index].changed = false;
  changed_.clear();

  std::sort(freshOverlaps_.begin(), freshOverlaps_.end());
  for (const OverlapPair& pair : freshOverlaps_) {
    ++colliders_[pair.trigger.index].overlapPairs;
    ++colliders_[pair.other.index].overlapPairs;
    if (std::binary_search(overlaps_.begin(), overlaps_.end(), pair)) continue;
    events_.push_back(TriggerEvent{pair.trigger, pair.other,
                                   colliders_[pair.trigger.index].def.userData,
                                   colliders_[pair.other.index].def.userData});
  }
  if (!sorting && freshOverlaps_.empty()) return;
  const std::vector<OverlapPair>& kept = sorting ? keptOverlaps_ : overlaps_;
  mergedOverlaps_.clear();
  std::merge(kept.begin(), kept.end(), freshOverlaps_.begin(), freshOverlaps_.end(),
             std::back_inserter(mergedOverlaps_));
  std::swap(overlaps_, mergedOverlaps_);
}

void PhysicsWorld::FindOverlapsOfTrigger(uint32_t triggerIndex) {
  const ColliderSlot& trigger = colliders_[triggerIndex];
  const uint32_t stamp = NextStamp();
  grid_.ForEachNear(trigger.posed.bounds, [&](uint32_t item) {
    ColliderHot& other = hot_[item];
    if (other.queryStamp == stamp) return;
    other.queryStamp = stamp;
    // Only the trigger's mask decides here; the other collider's mask is not consulted. Skipping
    // triggers also leaves out the collider itself.
    if (!other.enabled || other.isTrigger || !OnLayer(trigger.def.collisionMask, other.layer))
      return;
    if (!other.bounds.Overlaps(trigger.posed.bounds)) return;
    Contact contact;
    ++shapeTests_;
    // Surfaces that just touch have a separation of 0 and do not count, as Find requires less than
    // the limit.
    if (!Contact::Find(trigger.posed, colliders_[item].posed, 0.0f, contact)) return;
    freshOverlaps_.push_back(OverlapPair{IdOf(triggerIndex), IdOf(item)});
  });
}

void PhysicsWorld::FindTriggersOverlapping(uint32_t otherIndex) {
  const ColliderSlot& other = colliders_[otherIndex];
  const auto test = [&](uint32_t item) {
    const ColliderHot& hot = hot_[item];
    const ColliderSlot& trigger = colliders_[item];
    // A changed trigger finds its own overlaps.
    if (!hot.enabled || trigger.changed || !OnLayer(trigger.def.collisionMask, other.def.layer))
      return;
    if (!hot.bounds.Overlaps(other.posed.bounds)) return;
    Contact contact;
    ++shapeTests_;
    if (!Contact::Find(trigger.posed, other.posed, 0.0f, contact)) return;
    freshOverlaps_.push_back(OverlapPair{IdOf(item), IdOf(otherIndex)});
  };
  // A few triggers are looked at one by one, cheaper than finding the grid cells around it; the
  // pairs are sorted afterwards, so the order they are found in does not matter.
  if (triggersListed_ && listedTriggers_.size() <= kScannedTriggers) {
    for (uint32_t item : listedTriggers_) {
      if (hot_[item].bounds.Overlaps(other.posed.bounds)) test(item);
    }
    return;
  }
  const uint32_t stamp = NextStamp();
  triggerGrid_.ForEachNear(other.posed.bounds, [&](uint32_t item) {
    ColliderHot& hot = hot_[item];
    if (hot.queryStamp == stamp) return;
    hot.queryStamp = stamp;
    test(item);
  });
}

void PhysicsWorld::ListTrigger(uint32_t index) {
  if (!triggersListed_) return;
  if (listedTriggers_.size() == listedTriggers_.capacity()) {
    // Past the room it was given the list would grow in play; the grid serves alone from then.
    triggersListed_ = false;
    listedTriggers_.clear();
    return;
  }
  listedTriggers_.push_back(index);
}

void PhysicsWorld::UnlistTrigger(uint32_t index) {
  if (!triggersListed_) return;
  const auto found = std::find(listedTriggers_.begin(), listedTriggers_.end(), index);
  if (found == listedTriggers_.end()) return;
  *found = listedTriggers_.back();
  listedTriggers_.pop_back();
}

}  // namespace platform
