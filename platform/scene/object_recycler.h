#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/scene/recycled_copy.h"
#include "platform/scene/scene_template.h"

namespace platform {

class Scene;
class SceneObject;
class Transform;

// Takes the storage of destroyed objects back from their scene and builds new objects into it,
// each exactly as the scene would make it anew: same handles, same place in every list, same
// state. Only for copies nobody reads after destruction (a reused object is a different one).
class ObjectRecycler {
 public:
  enum class Verdict {
    NotYet,  // destroyed, but a list of the scene still names a part of it; ask after next frame
    Ready,   // TakeBack may run
    Never,   // a part lives on, was not parked or never started: leave it to the scene
  };

  // Whether the copy made of `objects` (root first) may be taken back now.
  static Verdict Check(const Scene& scene, std::span<SceneObject* const> objects);
  // Moves the copy's objects out of the scene's parked ones and their components off them, into
  // `into` (its vectors keep their room). Check must have said Ready.
  static void TakeBack(Scene& scene, std::span<SceneObject* const> objects, RecycledCopy& into);
  // The same while the scene ends (every object marked destroyed, the lists cleared, the
  // objects not yet freed): takes the copy out of the scene's objects or parked ones. False, and
  // nothing taken, when a part of it is not found there or it no longer fits `source`.
  static bool TakeBackAtEnd(Scene& scene, const SceneTemplate& source, std::span<SceneObject* const> objects,
                            RecycledCopy& into);
  // How many destroyed objects the scene keeps parked (it changes when objects are destroyed).
  static size_t ParkedCount(const Scene& scene);
  // True while a destroyed component may still be listed in the scene's creation order; a
  // component taken back must not be listed again before that list is swept.
  static bool DeadComponentsListed(const Scene& scene);

  // Storage for an object with room for `components` and `children`, belonging to no scene's
  // lists and holding no handle (Recreate makes the object in it). Its name and tag are kept by
  // `scene` now, so the object made in it later finds them there.
  static std::unique_ptr<SceneObject> BlankObject(Scene& scene, const std::string& name, const std::string& tag,
                                                  size_t components, size_t children);
  // Gives back the handle a component just made took, so storage made ahead leaves the handles
  // of every later object as they would have been.
  static void GiveBackHandle(Component& made);

  // A new object made in `storage`, as Scene::CreateObject makes one, with `tag` set; the old
  // object's list room is kept.
  static SceneObject& Recreate(Scene& scene, std::unique_ptr<SceneObject> storage, const std::string& name,
                               const std::string& tag, Transform* parent);

 private:
  // Moves a dead object and its components into `into`, clearing their handles: no storage
  // kept for reuse may ever release a handle slot it no longer holds.
  static void MoveIntoStorage(std::unique_ptr<SceneObject> object, RecycledCopy& into);
};

}  // namespace platform
