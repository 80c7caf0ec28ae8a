#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Listener wiring written in a scene file: call `method` (a bindable operation registered for the
// component type `component`) on the object at `target`.
struct EventBinding {
  std::string target;     // object path inside the scene or template
  std::string component;  // component type name
  std::string method;     // bindable operation name
};

// Type-erased base so the scene loader can bind and dump listeners of any event.
class EventBase {
 public:
  virtual ~EventBase() = default;
  std::vector<EventBinding>& Bindings() { return bindings_; }
  const std::vector<EventBinding>& Bindings() const { return bindings_; }

 private:
  std::vector<EventBinding> bindings_;
};

// An editor-bound event: listeners are called in the order they were added, with the event's
// arguments. Listeners added or removed while it is raised take effect from the next raise.
template <typename... Args>
class Event : public EventBase {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = uint32_t;

  ListenerId AddListener(Listener listener) {
    // While raising, the list must not reallocate under the running listener.
    (raising_ > 0 ? added_ : listeners_).push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  void RemoveListener(ListenerId id) {
    for (Entry& entry : listeners_) {
      if (entry.id == id) entry.removed = true;
    }
    std::erase_if(added_, [id](const Entry& entry) { return entry.id == id; });
    Compact();
  }
  void RemoveAllListeners() {
    for (Entry& entry : listeners_) entry.removed = true;
    added_.clear();
    Compact();
  }
  size_t ListenerCount() const {
    size_t count = 0;
    for (const Entry& entry : listeners_) count += entry.removed ? 0 : 1;
    return count + added_.size();
  }

  // No copies and no allocation: removals during a raise are applied once it is over.
  void Invoke(Args... args) {
    const size_t count = listeners_.size();
    // The guard keeps the list consistent when a listener throws.
    struct RaiseGuard {
      Event& event;
      explicit RaiseGuard(Event& e) : event(e) { ++event.raising_; }
      ~RaiseGuard() {
        --event.raising_;
        event.Compact();
      }
    } guard(*this);
    for (size_t i = 0; i < count; ++i) {
      if (!listeners_[i].removed) listeners_[i].call(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener call;
    bool removed = false;
  };
  void Compact() {
    if (raising_ > 0) return;
    std::erase_if(listeners_, [](const Entry& entry) { return entry.removed; });
    for (Entry& entry : added_) listeners_.push_back(std::move(entry));
    added_.clear();
  }
  std::vector<Entry> listeners_;
  std::vector<Entry> added_;
  ListenerId lastId_ = 0;
  int raising_ = 0;
};

}  // namespace platform
