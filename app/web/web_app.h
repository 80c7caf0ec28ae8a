#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/audio/game_audio.h"
#include "app/desktop/frame_pacer.h"
#include "app/replay/replay_recorder.h"
#include "app/web/browser_file_system.h"
#include "app/web/html5_events.h"
#include "app/web/web_canvas.h"
#include "platform/input/web_input.h"
#include "platform/loop/frame_loop.h"
#include "platform/loop/scene_manager.h"
#include "platform/render/render_frame.h"
#include "platform/render/scene_view/scene_renderer.h"
#include "platform/services/analytics_client.h"
#include "platform/services/preferences_store.h"

namespace platform {
class GlRenderer;
}

namespace app {

// The game in the browser page: the shipped scenes from the preloaded asset folder, progress in
// the IndexedDB-backed save folder, WebGL2 on the page's canvas, input from html5 events, and
// one frame per animation frame with the desktop's step clamp, paused while the page is hidden.
class WebApp {
 public:
  struct Setup {
    std::string canvas = "#canvas";
    std::string assetFolder = "/assets";
    std::string saveFolder = "/save";
    std::string fontPath = "/fonts/DejaVuSans-Bold.ttf";
    uint64_t seed = 1;
    bool record = true;  // every match recorded to the save folder's "replays" (the newest 20 kept)
    // Called once at the first touch, click or key: where a sound back end resumes its output,
    // which browsers allow only after a user gesture.
    std::function<void()> onFirstGesture;
  };

  // Creates the WebGL2 context and loads the match. Throws std::runtime_error naming what is
  // missing (WebGL2, a file, the font).
  explicit WebApp(const Setup& setup);
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  // One animation frame: input latched, the loop stepped, the frame drawn.
  void Frame();

  // What the page's tests read: phase, player position, timer, level, frames, GL errors and
  // frame cost, as one JSON object.
  std::string StateJson() const;

 private:
  void CreateContext();
  void OnFirstFrame();
  void OnHidden(bool hidden);
  void StartRecording();
  static void ResumeSound();

  Setup setup_;
  BrowserFileSystem files_;
  platform::PreferencesStore preferences_;
  platform::AnalyticsClient analytics_;
  WebCanvas canvas_;
  platform::WebInput input_;
  Html5EventTargets events_;
  int context_ = 0;
  std::unique_ptr<platform::GlRenderer> renderer_;
  platform::SceneManager scenes_;
  std::unique_ptr<platform::FrameLoop> loop_;
  std::unique_ptr<GameAudio> audio_;
  std::unique_ptr<ReplayRecorder> recorder_;
  platform::SceneRenderer view_;
  platform::RenderFrame frame_;
  FramePacer pacer_;
  long long frames_ = 0;
  double firstFrameAtMs_ = 0.0;
  double frameWorkMs_ = 0.0;  // mean time of one frame's work (loop and draw) in milliseconds
};

}  // namespace app
