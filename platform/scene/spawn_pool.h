#pragma once

#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/recycled_copy.h"
#include "platform/scene/scene_system.h"
#include "platform/scene/scene_template.h"

namespace platform {

class Scene;
class SceneObject;
class Transform;

// Spawns copies of templates and, once a copy has been destroyed and the scene no longer lists
// any part of it, keeps its storage to build the next copy of the same template into. A spawned
// copy is in every way a new one (handles, list places, state), so results do not change; what
// changes is that a running scene stops allocating for copies it has made before. Only for
// copies that nobody reads after destruction: a Ref to a destroyed copy tests absent as ever,
// but its Get() may show the next copy.
class SpawnPool : public SceneSystem {
 public:
  explicit SpawnPool(Scene& scene);
  // Runs while the scene ends: hands the storage of every copy, spare or spawned, to the engine
  // context for the next scene's pool.
  ~SpawnPool() override;

  // A copy of `source` under `parent`, as Scene::Spawn makes it, from `scene`'s pool.
  static SceneObject& Spawn(Scene& scene, const SceneTemplate& source, Transform* parent = nullptr);
  SceneObject& Spawn(const SceneTemplate& source, Transform* parent = nullptr);
  // The same placed at `position` and `rotation`, as the matching Scene::Spawn.
  static SceneObject& Spawn(Scene& scene, const SceneTemplate& source, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);

  // Room for `copies` more copies of `source` out at once than earlier calls asked for (copies
  // already out count toward it): storage left by earlier scenes, or made now, waits for the
  // spawns, so a scene that sizes its pools while it loads stops allocating for them. A template
  // that cannot make storage is left to spawn anew.
  static void Provide(Scene& scene, const SceneTemplate& source, size_t copies);
  void Provide(const SceneTemplate& source, size_t copies);

  // Copies whose storage waits for the next spawn of `source`.
  size_t SpareCopies(const SceneTemplate& source) const;

  // Takes back the storage of copies destroyed this frame (or earlier, once the scene's lists
  // have let go of them).
  void EndFrame() override;

 private:
  using Copy = PooledCopy;

  struct Placement {
    Vec3 position;
    Quat rotation;
  };
  SceneObject& SpawnPlaced(const SceneTemplate& source, Transform* parent, const Placement* placement);
  Copy* TakeSpare(const SceneTemplate& source);
  // A record holding storage an earlier scene left that fits `source`; nullptr when none.
  Copy* TakeLeftOver(const SceneTemplate& source);
  Copy* NewRecord();
  void ReserveLists();
  void TakeBackDestroyed();
  void ListObjects(SceneObject& root, std::vector<SceneObject*>& out);

  struct Wanted {
    const SceneTemplate* source;
    size_t copies;
  };
  size_t CopiesOf(const SceneTemplate& source) const;
  size_t& WantedOf(const SceneTemplate& source);

  Scene& scene_;
  std::vector<Wanted> wanted_;  // copies each provided template may have out at once
  std::vector<std::unique_ptr<Copy>> copies_;  // owns every record
  std::vector<Copy*> spawned_;
  std::vector<Copy*> spare_;
  std::vector<Copy*> unused_;  // records whose copy was left to the scene
  // The spawned copies are looked at only after something was destroyed, or while one waits.
  size_t parkedSeen_ = 0;
  bool waiting_ = false;
};

}  // namespace platform
