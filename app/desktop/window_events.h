#pragma once

union SDL_Event;

namespace platform {
class SdlInput;
}

namespace app {

class FramePacer;

// What the window's events ask of the main loop, gathered between two frames.
struct WindowRequests {
  bool quit = false;        // the window was closed or Escape pressed
  bool screenshot = false;  // F12 pressed
};

// Routes one window event: quitting and screenshots to `requests`, focus and minimising to the
// pacer (a window that loses focus also lets go of every held key and the pointer), and every
// event to the input back end.
class WindowEvents {
 public:
  static void Handle(const SDL_Event& event, platform::SdlInput& input, FramePacer& pacer, WindowRequests& requests);
};

}  // namespace app
