#pragma once

namespace app {

// Process exit codes shared by the interactive and offscreen modes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;    // something broke while running (a file, a shader, a font)
inline constexpr int kExitBadUsage = 2;   // bad arguments
inline constexpr int kExitNoDisplay = 3;  // no display / no EGL device / no OpenGL 3.3

}  // namespace app
