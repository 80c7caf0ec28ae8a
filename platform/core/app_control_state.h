#pragma once

namespace platform {

// What the front end allows and what the game asked of it (see AppControl).
struct AppControlState {
  bool quitSupported = false;
  bool quitRequested = false;
};

}  // namespace platform
