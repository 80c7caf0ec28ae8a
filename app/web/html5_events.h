#pragma once

#include <functional>

namespace platform {
class WebInput;
}

namespace app {

class WebCanvas;

// Routes the page's DOM events through emscripten's html5 API: touches and mouse buttons on the
// canvas and keys on the window to the input back end, visibility changes to `onHidden`, and the
// first touch, click or key (the gesture browsers require before sound may start) to `onGesture`.
struct Html5EventTargets {
  platform::WebInput* input = nullptr;
  const WebCanvas* canvas = nullptr;
  std::function<void(bool hidden)> onHidden;
  std::function<void()> onGesture;
};

class Html5Events {
 public:
  // `targets` must outlive the page (the callbacks keep a pointer to it).
  static void Register(Html5EventTargets& targets);
};

}  // namespace app
