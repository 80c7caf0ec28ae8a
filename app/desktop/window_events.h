#pragma once

union SDL_Event;

namespace platform {
class SdlInput;
}

namespace app {

class FramePacer;

// What the window's events ask of the main loop, gathered between two frames.
struct WindowRequests {
  bool quit = false;        // the window was closed
  bool screenshot = false;  // F12 pressed
  bool togglePause = false;  // Escape pressed
  bool pause = false;        // the window lost focus or was minimised
};

// Routes one window event: quitting, pausing and screenshots to `requests`, focus and minimising
// to the pacer (a window that loses focus also pauses and lets go of every held key and the
// pointer), and every event to the input back end.
class WindowEvents {
 public:
  static void Handle(const SDL_Event& event, platform::SdlInput& input, FramePacer& pacer, WindowRequests& requests);
};

}  // namespace app
