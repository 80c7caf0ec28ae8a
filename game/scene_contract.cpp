/*
 * Searches a scene for departures from what the game relies on and words each as a message.
 * FindViolations looks at the layer and button tables first, then at the live components by type,
 * then at the tags along the object tree, and last at the totals gathered on the way. The helpers
 * report into one shared ViolationList instead of stopping, so a single run gives the whole list.
 * Check turns a non-empty list into one SceneContractError.
 */
#include "game/scene_contract.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "game/characters/character_actions.h"
#include "game/characters/character_movement.h"
#include "game/characters/player_controller.h"
#include "game/match/grid_generator.h"
#include "game/match/level_manager.h"
#include "game/match/map.h"
#include "game/opponents/opponent_state_manager.h"
#include "game/presentation/camera_follow.h"
#include "game/presentation/ui_manager.h"
#include "framework/input/input_controller.h"
#include "framework/levels/environment_manager.h"
#include "framework/levels/game_levels_controller.h"
#include "platform/input/input.h"
#include "platform/physics/components/character_capsule.h"
#include "platform/physics/components/collider.h"
#include "platform/render/components/animation_controller.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace game {
namespace {

using platform::AnimationController;
using ParameterType = platform::AnimationController::ParameterType;

constexpr std::array<std::string_view, 3> kTags = {SceneContract::kPlayerTag,
                                                   SceneContract::kOpponentTag,
                                                   SceneContract::kSlideTag};
constexpr std::array<std::string_view, 3> kLayers = {"DeadPlayer", "Obstacle", "UI"};
constexpr std::array<std::string_view, 2> kButtons = {"Run", "Jump"};

// `type` is what the controller is asked for; `typeName` only words the message, so the two must
// agree.
struct RequiredParameter {
  std::string_view name;
  ParameterType type;
  std::string_view typeName;
};

constexpr std::array<RequiredParameter, 3> kCharacterParameters = {{
    {CharacterActions::kSpeedParameter, ParameterType::Float, "float"},
    {CharacterActions::kJetParameter, ParameterType::Bool, "bool"},
    {CharacterActions::kFallParameter, ParameterType::Trigger, "trigger"},
}};
// Looked for on the PlayerController's animator, apart from the three that a CharacterActions
// record needs.
constexpr RequiredParameter kWalkingSpeedParameter{"WalkingSpeed", ParameterType::Float, "float"};

// "Root/Child/Object", for messages.
std::string PathOf(const platform::SceneObject& object) {
  // Filled from the object up to its root, then read backwards: {Object, Child, Root} becomes
  // "Root/Child/Object".
  std::vector<const std::string*> names;
  for (const platform::Transform* node = &object.GetTransform(); node; node = node->Parent()) {
    names.push_back(&node->GetSceneObject().Name());
  }
  std::string path;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (!path.empty()) path.push_back('/');
    path.append(**name);
  }
  return path;
}

// Joins message parts (one append each, which also keeps g++ 12's -Wrestrict false alarm away).
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string line;
  for (std::string_view part : parts) line.append(part);
  return line;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal takes no end for `b` and would read past a shorter
  // one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values other than EOF, hence the casts for
           // plain char.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Keeps messages in the order found and drops repeats, such as those of two siblings that share a
// name and so a path.
class ViolationList {
 public:
  void Add(std::string line) {
    if (std::find(lines_.begin(), lines_.end(), line) == lines_.end()) lines_.push_back(std::move(line));
  }
  // Moves the lines out, so it belongs at the end of a search.
  std::vector<std::string> Take() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
};

void CheckTable(ViolationList& violations) {
  for (std::string_view layer : kLayers) {
    if (platform::Layers::NameToLayer(layer) < 0) {
      violations.Add(Join({"the layer table has no layer \"", layer, "\""}));
    }
  }
  for (std::string_view button : kButtons) {
    if (!platform::Input::HasButton(button)) {
      violations.Add(Join({"no input button \"", button, "\" is bound"}));
    }
  }
}

// A tag that differs from a contract tag only in letter case is a typo the game would never match.
void CheckTagSpelling(const platform::SceneObject& object, ViolationList& violations) {
  for (std::string_view tag : kTags) {
    // An exact match and an unrelated tag both pass; "PLAYER" against "Player" is reported.
    if (object.Tag() != tag && EqualIgnoringCase(object.Tag(), tag)) {
      violations.Add(Join({"'", PathOf(object), "' is tagged \"", object.Tag(), "\"; the game matches \"", tag,
                           "\""}));
    }
  }
}

// Takes a pointer and a count so that one parameter or a whole array can be checked. A null
// animator gives one message and ends the check, as there is nothing to ask for parameters.
void CheckParameters(const AnimationController* animator, const platform::SceneObject& owner,
                     const RequiredParameter* required, size_t count, ViolationList& violations) {
  if (!animator) {
    violations.Add(Join({"'", PathOf(owner), "' has no animation controller set"}));
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    if (animator->HasParameter(required[i].name, required[i].type)) continue;
    // Names the animator's own object, not `owner`: owners sharing one animator produce the same
    // line, which the list keeps once.
    violations.Add(Join({"the animation controller on '", PathOf(animator->GetSceneObject()), "' has no ",
                         required[i].typeName, " parameter \"", required[i].name, "\""}));
  }
}

void CheckCharacter(const CharacterActions& record, ViolationList& violations) {
  CheckParameters(record.animator.Get(), record.GetSceneObject(), kCharacterParameters.data(),
                  kCharacterParameters.size(), violations);
  for (const std::string& layer : record.gridLayer) {
    if (platform::Layers::NameToLayer(layer) < 0) {
      violations.Add(
          Join({"'", PathOf(record.GetSceneObject()), "' looks for tiles on the unknown layer \"", layer, "\""}));
    }
  }
}

void CheckPlayerRoot(const CharacterMovement& movement, ViolationList& violations) {
  const platform::SceneObject& root = movement.GetSceneObject();
  // The message spells the tag out while the test uses the constant, so a change to one needs the
  // other.
  if (!root.CompareTag(SceneContract::kPlayerTag)) {
    violations.Add(Join({"the player's root '", PathOf(root), "' is not tagged \"Player\""}));
  }
  if (!root.GetComponent<platform::CharacterCapsule>()) {
    violations.Add(Join({"the player's root '", PathOf(root), "' has no CharacterCapsule"}));
  }
}

void CheckOpponentRoot(const OpponentStateManager& brain, ViolationList& violations) {
  const platform::SceneObject& root = brain.GetSceneObject();
  if (!root.CompareTag(SceneContract::kOpponentTag)) {
    violations.Add(Join({"the opponent root '", PathOf(root), "' is not tagged \"Opponent\""}));
  }
  const platform::Collider* collider = root.GetComponent<platform::Collider>();
  // A trigger collider is reported just as a missing one is.
  if (!collider || collider->isTrigger) {
    violations.Add(Join({"the opponent root '", PathOf(root), "' has no solid collider"}));
  }
}

// One row of the tally: `is` recognises the type, `count` starts at zero and grows during the
// component walk.
struct ManagerCount {
  std::string_view name;
  bool required;
  bool (*is)(const platform::Component&);
  int count = 0;
};

template <typename T>
bool Is(const platform::Component& component) {
  // Casting the address yields null on a mismatch, where a reference cast would throw. Derived
  // types count too.
  return dynamic_cast<const T*>(&component) != nullptr;
}

// The managers other code reaches through Instance without testing for absence: a match scene
// holds each once (the map and the environment manager at most once).
std::array<ManagerCount, 8> Managers() {
  // Returned by value with zero counts, so each search starts its own tally.
  return {{{"LevelManager", true, &Is<LevelManager>},
           {"GridGenerator", true, &Is<GridGenerator>},
           {"UIManager", true, &Is<UIManager>},
           {"CameraFollow", true, &Is<CameraFollow>},
           {"GameLevelsController", true, &Is<framework::GameLevelsController>},
           {"InputController", true, &Is<framework::InputController>},
           {"Map", false, &Is<Map>},
           {"EnvironmentManager", false, &Is<framework::EnvironmentManager>}}};
}

void CheckManagers(const std::array<ManagerCount, 8>& managers, ViolationList& violations) {
  for (const ManagerCount& manager : managers) {
    // No Map passes because it is optional, but two give "2 Maps (the match takes one)"; a
    // required manager fails at zero as well.
    if (manager.count == 0 && manager.required) {
      violations.Add(Join({"no ", manager.name, " (the match needs one)"}));
    } else if (manager.count > 1) {
      violations.Add(Join({std::to_string(manager.count), " ", manager.name, "s (the match takes one)"}));
    }
  }
}

}  // namespace

SceneContractError::SceneContractError(const std::string& scene, std::vector<std::string> violations)
    : std::runtime_error([&] {
        // The base is initialised before the members, so the text is built from `violations`
        // before it is moved into violations_.
        std::string message = Join({"scene '", scene, "' breaks the scene contract: "});
        for (size_t i = 0; i < violations.size(); ++i) message.append(i ? "; " : "").append(violations[i]);
        return message;
      }()),
      violations_(std::move(violations)) {}

std::vector<std::string> SceneContract::FindViolations(const platform::Scene& scene) {
  ViolationList violations;
  CheckTable(violations);
  bool hasPlayer = false;
  bool hasPlayerTag = false;
  std::array<ManagerCount, 8> managers = Managers();
  for (const platform::Component* component : scene.LiveComponents()) {
    // Adds 0 or 1 per row. It stands outside the chain below, so a manager is counted whatever
    // branch its component takes.
    for (ManagerCount& manager : managers) manager.count += manager.is(*component);
    // The first matching type wins, so a component gets at most one of these checks.
    if (const auto* record = dynamic_cast<const CharacterActions*>(component)) {
      CheckCharacter(*record, violations);
    } else if (const auto* movement = dynamic_cast<const CharacterMovement*>(component)) {
      hasPlayer = true;
      CheckPlayerRoot(*movement, violations);
    } else if (const auto* control = dynamic_cast<const PlayerController*>(component)) {
      CheckParameters(control->animator.Get(), control->GetSceneObject(), &kWalkingSpeedParameter, 1,
                      violations);
    } else if (const auto* brain = dynamic_cast<const OpponentStateManager*>(component)) {
      CheckOpponentRoot(*brain, violations);
    }
  }
  // Objects without components still carry tags; walk every object once through the roots.
  std::vector<const platform::SceneObject*> pending;
  for (const platform::SceneObject* root : scene.Roots()) pending.push_back(root);
  // An explicit stack replaces recursion, so a deep hierarchy does not use up the call stack.
  // Children come off last first, which sets the order of the tag messages.
  while (!pending.empty()) {
    const platform::SceneObject* object = pending.back();
    pending.pop_back();
    CheckTagSpelling(*object, violations);
    // Stays true once one object carries the tag, wherever it sits in the tree; CheckPlayerRoot
    // separately wants it on the movement's own object.
    hasPlayerTag = hasPlayerTag || object->CompareTag(kPlayerTag);
    for (const platform::Transform* child : object->GetTransform().Children()) {
      pending.push_back(&child->GetSceneObject());
    }
  }
  // Has to follow the component walk, which fills the counts and hasPlayer.
  CheckManagers(managers, violations);
  if (!hasPlayer) violations.Add("no player root (a CharacterMovement on a CharacterCapsule)");
  if (!hasPlayerTag) violations.Add("no object is tagged \"Player\"");
  return violations.Take();
}

void SceneContract::Check(const platform::Scene& scene, const std::string& sceneName) {
  std::vector<std::string> violations = FindViolations(scene);
  // An empty list means the contract holds and Check simply returns.
  if (!violations.empty()) throw SceneContractError(sceneName, std::move(violations));
}

}  // namespace game
