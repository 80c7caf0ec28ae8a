#pragma once

#include "platform/core/engine_context.h"

namespace platform {

// What a front end lets the game ask of the application: a desktop window can quit, a browser
// tab cannot. The front end sets the support and reads the request after each frame.
class AppControl {
 public:
  static bool QuitSupported() { return State().quitSupported; }
  static void SetQuitSupported(bool supported) { State().quitSupported = supported; }
  static void RequestQuit() { State().quitRequested = State().quitSupported; }
  // Reads and clears the request.
  static bool TakeQuitRequest() {
    const bool requested = State().quitRequested;
    State().quitRequested = false;
    return requested;
  }

 private:
  static AppControlState& State() { return EngineContext::Current().appControl; }
};

}  // namespace platform
