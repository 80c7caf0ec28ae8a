#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/scene/component.h"

namespace platform {

// Answers "is this component a T?" for the lookups (GetComponent, FindFirst) without walking
// the class hierarchy each time. Every component class gets a small number the first time one of
// its components is looked at; per looked-up type T a table remembers, by class number, whether
// that class is a T (worked out once with dynamic_cast, so base classes and interfaces match as
// they always did). The tables hold facts about classes only, never about objects, so one set
// serves every scene. Not thread-safe: scenes run on one thread.
class ComponentClass {
 public:
  // `component` as a T, or nullptr when it is not one.
  template <typename T>
  static T* As(Component& component) {
    const std::vector<uint8_t>& known = known_<std::remove_cv_t<T>>;
    const uint32_t number = component.classNumber_;
    if (number < known.size()) {
      if (known[number] == kIsA) return Convert<T>(component);
      if (known[number] == kIsNot) return nullptr;
    }
    return Learn<T>(component);
  }

  // Whether `component` is one of Ts (a T for some T among them). One table serves the whole
  // list, so a caller asking about several classes reads one entry per component, not one each.
  template <typename... Ts>
  static bool IsOneOf(Component& component) {
    const std::vector<uint8_t>& known = known_<OneOf<std::remove_cv_t<Ts>...>>;
    const uint32_t number = component.classNumber_;
    if (number < known.size() && known[number] != kUnknown) return known[number] == kIsA;
    return LearnOneOf<Ts...>(component);
  }

  // The tick hooks class T may use: those it (or a base between it and Component) overrides.
  // A hook named through T that is still Component's own is not overridden; an override that is
  // not public cannot be named from here and counts as used.
  struct TickHooks {
    bool physicsStep;
    bool frame;
    bool lateFrame;
  };
  template <typename T>
  static constexpr TickHooks TickHooksOf() {
    using BaseHook = void (Component::*)();
    return {!requires { requires std::is_same_v<decltype(&T::OnPhysicsStep), BaseHook>; },
            !requires { requires std::is_same_v<decltype(&T::OnFrame), BaseHook>; },
            !requires { requires std::is_same_v<decltype(&T::OnLateFrame), BaseHook>; }};
  }

  // Makes a component that is known from the start not to use the tick hooks its class leaves
  // alone, so it never joins their tick lists (a big board's tiles would fill them only to be
  // dropped at their first tick).
  template <typename T, typename... Args>
  static std::unique_ptr<T> Make(Args&&... args) {
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    MarkUnusedTicks<T>(*made);
    return made;
  }
  // The same marks on a component of class T made some other way (built in reused storage).
  template <typename T>
  static void MarkUnusedTicks(Component& base) {
    constexpr TickHooks hooks = TickHooksOf<T>();
    if (!hooks.physicsStep) base.unusedTicks_ |= Component::kUnusedPhysicsStep;
    if (!hooks.frame) base.unusedTicks_ |= Component::kUnusedFrame;
    if (!hooks.lateFrame) base.unusedTicks_ |= Component::kUnusedLateFrame;
  }

 private:
  static constexpr uint8_t kUnknown = 0;
  static constexpr uint8_t kIsA = 1;
  static constexpr uint8_t kIsNot = 2;

  // Numbers start at 1: number 0 (not numbered yet) is never in a table, so the first lookup
  // of a component takes the slow path and numbers it.
  static uint32_t NumberOf(Component& component);

  template <typename T>
  static T* Convert(Component& component) {
    if constexpr (requires(Component* base) { static_cast<T*>(base); }) {
      return static_cast<T*>(&component);
    } else {
      return dynamic_cast<T*>(&component);  // an interface beside Component, or a virtual base
    }
  }

  template <typename T>
  static T* Learn(Component& component) {
    T* typed = dynamic_cast<T*>(&component);
    const uint32_t number = NumberOf(component);
    std::vector<uint8_t>& known = known_<std::remove_cv_t<T>>;
    if (known.size() <= number) known.resize(number + 1, kUnknown);
    known[number] = typed ? kIsA : kIsNot;
    return typed;
  }

  // Names the table of a list of classes asked about together.
  template <typename... Ts>
  struct OneOf {};

  template <typename... Ts>
  static bool LearnOneOf(Component& component) {
    const bool isOne = ((As<Ts>(component) != nullptr) || ...);
    const uint32_t number = NumberOf(component);
    std::vector<uint8_t>& known = known_<OneOf<std::remove_cv_t<Ts>...>>;
    if (known.size() <= number) known.resize(number + 1, kUnknown);
    known[number] = isOne ? kIsA : kIsNot;
    return isOne;
  }

  template <typename T>
  static inline std::vector<uint8_t> known_;
};

}  // namespace platform
