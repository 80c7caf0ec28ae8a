/*
 * Each event goes through one switch that picks out window state and two hotkeys, then on to the
 * input back end whatever the switch made of it. The request flags are only raised here, never
 * lowered, so several events handled in a row add up.
 */
#include "app/desktop/window_events.h"

#if defined(HEXGROVE_HAS_SDL)

#include <SDL.h>

#include "app/desktop/frame_pacer.h"
#include "platform/input/sdl_input.h"

namespace app {

void WindowEvents::Handle(const SDL_Event& event, platform::SdlInput& input, FramePacer& pacer,
                          WindowRequests& requests) {
  switch (event.type) {
    case SDL_QUIT:
      requests.quit = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          pacer.SetFocused(false);
          requests.pause = true;
          input.ReleaseAll();
          break;
        // Regaining focus restores the pacing only; nothing here asks for the match to resume.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          pacer.SetFocused(true);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          pacer.SetMinimized(true);
          requests.pause = true;
          input.ReleaseAll();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window can come back maximised, so both events end the minimised state.
        case SDL_WINDOWEVENT_MAXIMIZED:
          pacer.SetMinimized(false);
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      // Holding a key sends repeated key-down events; the repeat test makes one press count once,
      // or a held Escape would keep flipping the pause.
      if (event.key.keysym.scancode == SDL_SCANCODE_F12 && !event.key.repeat) requests.screenshot = true;
      if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE && !event.key.repeat) requests.togglePause = true;
      break;
    default:
      break;
  }
  input.HandleEvent(event);
}

}  // namespace app

#endif  // HEXGROVE_HAS_SDL
