#pragma once

namespace platform {
class Collider;
}

namespace game {

class GridElementController;

// A tile state object, laid out like the opponent states. Nothing in the match drives tiles this
// way and nothing creates one (see README.md in this folder); GridElement is what a tile does.
class GridBaseState {
 public:
  virtual ~GridBaseState() = default;
  virtual void EnterState(GridElementController& gridElement) = 0;
  virtual void UpdateState(GridElementController& gridElement) = 0;
  virtual void EnterTrigger(GridElementController& gridElement, platform::Collider& collider) = 0;

 protected:
  GridBaseState() = default;
};

}  // namespace game
