#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/app_control_state.h"
#include "platform/core/context_part.h"
#include "platform/core/handle_slots.h"
#include "platform/core/random.h"
#include "platform/core/screen_state.h"
#include "platform/core/time_state.h"

// A default context that is a compile-time constant needs a standard library whose vector can be
// built at compile time.
#if defined(__cpp_lib_constexpr_vector) && __cpp_lib_constexpr_vector >= 201907L
#define HEXGROVE_CONSTANT_DEFAULT_CONTEXT 1
#else
#define HEXGROVE_CONSTANT_DEFAULT_CONTEXT 0
#endif

namespace platform {

class Scene;
class SceneManager;

// Everything the engine would otherwise keep process-wide, in one object: game time, the seeded
// generator, object liveness, the screen, the active scene and scene manager, and (as opaque
// parts) the input state, the type registry, the enabled cameras and the framework's slots. The static accessors
// (Time::DeltaTime(), Random::Shared(), Input::GetKey(), Scene::Active() ...) read the current
// context, so two contexts hold two independent games in one process.
//
// The rule: objects, scenes and loops belong to the context that was current when they were
// made, and are used and destroyed only while it is current. There is always a current context;
// before any other is made current it is a default one that lives as long as the process.
// Tests and embedders make a fresh one current with ScopedEngineContext.
class EngineContext {
 public:
  // The parts that modules above core keep here, one slot each. The transform caches come first,
  // so they outlast the parts that may still hold scene objects.
  enum class PartSlot : uint8_t { TransformCaches, Input, Types, Cameras, Framework, LeftOverCopies, LeftOverGrids, LeftOverNames, LeftOverTickLists, Count };

#if HEXGROVE_CONSTANT_DEFAULT_CONTEXT
  constexpr EngineContext() = default;
#else
  EngineContext() = default;
#endif
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  // The context every engine accessor reads; never null.
  static EngineContext& Current() {
#if !HEXGROVE_CONSTANT_DEFAULT_CONTEXT
    if (current_ == nullptr) [[unlikely]] return MakeDefaultCurrent();
#endif
    return *current_;
  }
  // Makes `context` current and returns the one that was; nullptr goes back to the default.
  static EngineContext* MakeCurrent(EngineContext* context);

  // The part of type T (which names its slot as T::kSlot), built on first use.
  template <typename T>
  T& Part() {
    std::unique_ptr<ContextPart>& slot = parts_[static_cast<size_t>(T::kSlot)];
    if (!slot) slot = std::make_unique<T>();
    return static_cast<T&>(*slot);
  }

  TimeState time;
  Random random{1};
  HandleSlots handles;
  ScreenState screen;
  AppControlState appControl;
  Scene* activeScene = nullptr;          // not owned
  SceneManager* sceneManager = nullptr;  // not owned: the newest live manager

 private:
  // Builds the default context on first use and makes it current.
  static EngineContext& MakeDefaultCurrent();

  std::array<std::unique_ptr<ContextPart>, static_cast<size_t>(PartSlot::Count)> parts_{};
  static EngineContext* current_;
};

#if HEXGROVE_CONSTANT_DEFAULT_CONTEXT
namespace detail {
// The default context, built at compile time so it is current before any code runs, and never
// destroyed (objects in static storage may still release their handles at exit).
union DefaultEngineContext {
  constexpr DefaultEngineContext() : context() {}
  ~DefaultEngineContext() {}
  EngineContext context;
};
inline constinit DefaultEngineContext defaultEngineContext;
}  // namespace detail
inline constinit EngineContext* EngineContext::current_ = &detail::defaultEngineContext.context;
#else
// Where the standard library cannot build a vector at compile time (the browser build's), the
// default context is built on the first read instead, at the cost of a test per read.
inline constinit EngineContext* EngineContext::current_ = nullptr;
#endif

}  // namespace platform
