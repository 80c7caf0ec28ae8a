#pragma once

namespace platform {

// A per-scene engine service (the collision world, the renderer's view of the scene) that the
// frame loop drives alongside the components.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // After every component's OnPhysicsStep.
  virtual void StepPhysics(float /*step*/) {}
  // After the deferred destroys of a frame took effect.
  virtual void EndFrame() {}
};

}  // namespace platform
