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
    // EM_ASM names its arguments $0, $1 …, which pedantic warnings take for identifiers.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
    EM_ASM({
      if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate($0);
    }, milliseconds);
#pragma clang diagnostic pop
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
