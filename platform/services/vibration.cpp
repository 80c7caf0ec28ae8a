#include "platform/services/vibration.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace platform {

void Vibration::Pulse(int milliseconds) {
#if defined(__EMSCRIPTEN__)
  // The page's vibration API where the browser has one; node (the test runner) and browsers
  // without it do nothing.
  if (milliseconds > 0) {
    EM_ASM({
      if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate($0);
    }, milliseconds);
  }
#else
  (void)milliseconds;
#endif
}

bool Vibration::Supported() {
#if defined(__EMSCRIPTEN__)
  return true;
#else
  return false;
#endif
}

}  // namespace platform
