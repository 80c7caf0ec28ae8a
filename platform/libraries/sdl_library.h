#pragma once

#if defined(HEXGROVE_HAS_SDL)

#include <SDL.h>

#include <string>

// Every SDL2 entry point the window and its input use; a new call needs its name added here.
#define HEXGROVE_SDL_FUNCTIONS(X) \
  X(SDL_InitSubSystem)            \
  X(SDL_QuitSubSystem)            \
  X(SDL_GetError)                 \
  X(SDL_GetCurrentVideoDriver)    \
  X(SDL_CreateWindow)             \
  X(SDL_DestroyWindow)            \
  X(SDL_GetWindowSize)            \
  X(SDL_GL_SetAttribute)          \
  X(SDL_GL_CreateContext)         \
  X(SDL_GL_DeleteContext)         \
  X(SDL_GL_SetSwapInterval)       \
  X(SDL_GL_GetDrawableSize)       \
  X(SDL_GL_SwapWindow)            \
  X(SDL_GetPerformanceCounter)    \
  X(SDL_GetPerformanceFrequency)  \
  X(SDL_Delay)                    \
  X(SDL_PollEvent)                \
  X(SDL_WaitEventTimeout)         \
  X(SDL_NumJoysticks)             \
  X(SDL_IsGameController)         \
  X(SDL_GameControllerOpen)       \
  X(SDL_GameControllerClose)      \
  X(SDL_GameControllerGetJoystick) \
  X(SDL_JoystickInstanceID)

namespace platform {

// SDL2's entry points, looked up in libSDL2-2.0.so.0 the first time a window is opened, so runs
// without a window (headless matches, benchmarks) never map SDL and the display and sound
// libraries it depends on. Call them as sdl.SDL_CreateWindow(...).
class SdlLibrary {
 public:
  static constexpr const char* kFileName = "libSDL2-2.0.so.0";

  // The loaded table, or null when the library or one of its entry points is missing; the
  // reason goes to `failure` when given. Loads once per process; later calls are cheap.
  static const SdlLibrary* Load(std::string* failure = nullptr);

#define HEXGROVE_SDL_ENTRY(name) decltype(&::name) name = nullptr;
  HEXGROVE_SDL_FUNCTIONS(HEXGROVE_SDL_ENTRY)
#undef HEXGROVE_SDL_ENTRY
};

}  // namespace platform

#endif
