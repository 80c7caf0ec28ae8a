#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/context_part.h"
#include "platform/core/engine_context.h"
#include "platform/scene/ref.h"

namespace platform {
class AnalyticsClient;
class PreferencesStore;
}  // namespace platform

namespace framework {

// The framework's part of the engine context: the slot of every one-copy component (singletons,
// the routine host, the joystick), per-context state of framework modules, and the services the
// level flow uses. platform/ keeps it as an opaque part, so a fresh engine context starts with
// empty slots and default services.
class FrameworkContext final : public platform::ContextPart {
 public:
  static constexpr platform::EngineContext::PartSlot kSlot = platform::EngineContext::PartSlot::Framework;

  FrameworkContext();
  ~FrameworkContext() override;

  static FrameworkContext& Current() { return platform::EngineContext::Current().Part<FrameworkContext>(); }

  // The slot of the one copy of T, made on first use.
  template <typename T>
  platform::Ref<T>& Slot() {
    return Hold<TypedSlot<T>>().ref;
  }
  // Plain state of type T that a framework module keeps per context, made on first use.
  template <typename T>
  T& State() {
    return Hold<TypedState<T>>().value;
  }
  // What the slot of T holds; an empty Ref when nothing was ever put there (makes no slot).
  template <typename T>
  platform::Ref<T> Peek() const {
    const size_t index = SlotIndex<TypedSlot<T>>();
    if (index >= slots_.size() || !slots_[index]) return {};
    return static_cast<const TypedSlot<T>&>(*slots_[index]).ref;
  }

  // The services the level flow uses: the injected ones (not owned), else the defaults, the store
  // and outbox in the game's data folder, opened on first use so a run that never plays a level
  // touches no file.
  void SetServices(platform::PreferencesStore* preferences, platform::AnalyticsClient* analytics);
  platform::PreferencesStore& Preferences();
  platform::AnalyticsClient& Analytics();

 private:
  struct SlotBase {
    virtual ~SlotBase() = default;
  };
  template <typename T>
  struct TypedSlot final : SlotBase {
    platform::Ref<T> ref;
  };
  template <typename T>
  struct TypedState final : SlotBase {
    T value{};
  };
  template <typename Holder>
  Holder& Hold() {
    const size_t index = SlotIndex<Holder>();
    if (index >= slots_.size()) slots_.resize(index + 1);
    if (!slots_[index]) slots_[index] = std::make_unique<Holder>();
    return static_cast<Holder&>(*slots_[index]);
  }
  // One index per holder type for the whole program (a property of the type, not of a game).
  template <typename T>
  static size_t SlotIndex() {
    static const size_t index = NextSlotIndex();
    return index;
  }
  static size_t NextSlotIndex();

  std::vector<std::unique_ptr<SlotBase>> slots_;
  platform::PreferencesStore* injectedPreferences_ = nullptr;
  platform::AnalyticsClient* injectedAnalytics_ = nullptr;
  std::unique_ptr<platform::PreferencesStore> defaultPreferences_;
  std::unique_ptr<platform::AnalyticsClient> defaultAnalytics_;
};

}  // namespace framework
