/*
 * Passes browser events from emscripten's callbacks on to the input back end and the page hooks.
 * Register gives each callback the same Html5EventTargets pointer, which the handlers recover
 * through Targets, so they share one input object and one pending gesture. Touch and mouse
 * handlers refresh the viewport before they report a position. A handler's return value tells
 * emscripten whether to suppress the browser's default action.
 */
#include "app/web/html5_events.h"

#include <emscripten/html5.h>

#include "app/web/web_canvas.h"
#include "platform/input/web_input.h"

namespace app {
namespace {

Html5EventTargets& Targets(void* userData) { return *static_cast<Html5EventTargets*>(userData); }

// Runs the hook at most once. It is moved out and cleared before the call, because a moved-from
// std::function need not be empty, and clearing it afterwards would wipe a new hook set during the
// call.
void Gesture(Html5EventTargets& targets) {
  if (!targets.onGesture) return;
  auto once = std::move(targets.onGesture);
  targets.onGesture = nullptr;
  once();
}

// Both canvas sizes are read again for each touch or mouse event, so a resize between events is
// taken in before the next position is used.
void UpdateViewport(Html5EventTargets& targets) {
  const WebCanvas& canvas = *targets.canvas;
  targets.input->SetViewport(canvas.CssWidth(), canvas.CssHeight(), canvas.Width(), canvas.Height());
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* userData) {
  Html5EventTargets& targets = Targets(userData);
  UpdateViewport(targets);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    // The event also lists fingers that are merely still down. Without this test, a second finger
    // landing would send another TouchStart for the first.
    if (!touch.isChanged) continue;
    const double x = static_cast<double>(touch.targetX), y = static_cast<double>(touch.targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART: targets.input->TouchStart(touch.identifier, x, y); break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE: targets.input->TouchMove(touch.identifier, x, y); break;
      // Takes touchend and touchcancel alike, so a touch the browser cancels does not stay held.
      default: targets.input->TouchEnd(touch.identifier, x, y); break;
    }
  }
  // A cancelled touch does not use up the gesture hook.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) Gesture(targets);  // sound may start on a touch's end
  return EM_TRUE;  // no scrolling, zooming or made-up mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* userData) {
  Html5EventTargets& targets = Targets(userData);
  UpdateViewport(targets);
  const double x = static_cast<double>(event->targetX), y = static_cast<double>(event->targetY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN: targets.input->MouseDown(event->button, x, y); break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      targets.input->MouseUp(event->button, x, y);
      Gesture(targets);
      break;
    // A button released outside the canvas sends it no mouseup, so leaving counts as releasing
    // button 0 and a drag cannot stick.
    case EMSCRIPTEN_EVENT_MOUSELEAVE: targets.input->MouseUp(0, x, y); break;
    default: targets.input->MouseMove(x, y); break;
  }
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* userData) {
  Html5EventTargets& targets = Targets(userData);
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  // KeyChange decides whether the key belongs to the game; only then is it withheld from the
  // browser or counted as a gesture.
  const bool ours = targets.input->KeyChange(event->code, down, event->repeat != 0);
  if (ours && down) Gesture(targets);
  return ours ? EM_TRUE : EM_FALSE;  // other keys keep their browser meaning
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* userData) {
  Html5EventTargets& targets = Targets(userData);
  // Held input is let go before onHidden runs. That hook is called on both changes, with false
  // when the page shows again.
  if (event->hidden) targets.input->ReleaseAll();
  if (targets.onHidden) targets.onHidden(event->hidden != 0);
  return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* userData) {
  Targets(userData).input->ReleaseAll();  // keys released in another window never arrive
  return EM_FALSE;
}

}  // namespace

void Html5Events::Register(Html5EventTargets& targets) {
  const char* canvas = targets.canvas->Selector().c_str();
  void* data = &targets;
  emscripten_set_touchstart_callback(canvas, data, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(canvas, data, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(canvas, data, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, data, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(canvas, data, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(canvas, data, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(canvas, data, EM_TRUE, OnMouse);
  emscripten_set_mouseleave_callback(canvas, data, EM_TRUE, OnMouse);
  // Keys are taken from the window, so they arrive without the canvas having focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(data, EM_FALSE, OnVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_FALSE, OnBlur);
}

}  // namespace app
