/*
 * Ties the game to one browser page: it owns the WebGL context, renderer, scenes, frame loop,
 * sound and saves, and reports its state as JSON. The constructor wires these together and loads
 * the first scene; after that, each call to Frame advances the game by one paced step and draws
 * the active scene. DOM events reach the game through callbacks that hold pointers into this
 * object. The pacer is the shared switch: hiding the page pauses it, and Frame then does nothing
 * until the page is shown again.
 */
#include "app/web/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "app/game_setup.h"
#include "app/play_modes.h"
#include "framework/levels/game_levels_controller.h"
#include "game/match/level_manager.h"
#include "game/presentation/ui_manager.h"
#include "platform/assets/folder_asset_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/services/outbox_transport.h"
#include "platform/ui/components/label.h"
#include "game/presentation/game_look.h"

namespace app {

WebApp::WebApp(const Setup& setup)
    : setup_(setup),
      preferences_(setup.saveFolder, files_),
      analytics_(std::make_unique<platform::OutboxTransport>(setup.saveFolder, files_)),
      canvas_(setup.canvas) {
  // Seeded before any scene loads, so draws made from the shared generator during loading follow
  // the seed too.
  platform::Random::Shared().Seed(setup.seed);
  framework::GameLevelsController::SetServices(&preferences_, &analytics_);
  platform::Input::SetBackend(&input_);
  // The context has to be current before the renderer is built, because GL calls act on the
  // current context.
  CreateContext();
  canvas_.Resize();
  platform::Screen::SetSize(canvas_.Width(), canvas_.Height());
  platform::Screen::SetSafeAreaInsets(canvas_.SafeArea());
  renderer_ = std::make_unique<platform::GlRenderer>(setup.fontPath);
  game::GameLook::Install(view_, *renderer_);

  auto source = std::make_shared<platform::FolderAssetSource>(setup.assetFolder);
  GameSetup::AddScenes(scenes_, source);
  loop_ = std::make_unique<platform::FrameLoop>(scenes_, GameSetup::LoopSettings(*source));
  audio_ = std::make_unique<GameAudio>(GameAudio::OpenDefaultBackend());
  // Attached before the first scene loads, so the recorder is already in place when that scene
  // starts.
  if (setup.record) StartRecording();
  scenes_.LoadNow(0);

  // The targets live in a member because the registered callbacks keep a pointer to them.
  events_.input = &input_;
  events_.canvas = &canvas_;
  events_.onHidden = [this](bool hidden) { OnHidden(hidden); };
  // Captures a copy of the hook and not this object; sound is resumed before the hook runs, and an
  // empty hook is skipped.
  events_.onGesture = [hook = setup.onFirstGesture] {
    ResumeSound();
    if (hook) hook();
  };
  Html5Events::Register(events_);
}

WebApp::~WebApp() {
  if (recorder_) recorder_->Finish();  // while the last match's scene is still there
  platform::Input::SetBackend(nullptr);
  framework::GameLevelsController::SetServices(nullptr, nullptr);
  // Released by hand while the context still exists; as a member it would otherwise be destroyed
  // only after this body, when the context is gone.
  renderer_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebApp::CreateContext() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;  // WebGL2 (OpenGL ES 3.0)
  attributes.minorVersion = 0;
  // An opaque canvas keeps the page behind it from blending into the picture.
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_TRUE;  // the highlight outline marks its tile in the stencil
  attributes.antialias = EM_TRUE;
  context_ = emscripten_webgl_create_context(setup_.canvas.c_str(), &attributes);
  if (context_ <= 0) throw std::runtime_error("this browser offers no WebGL2 context");
  emscripten_webgl_make_context_current(context_);
}

// Matches are recorded as on the desktop; the files reach IndexedDB with the next save-folder
// flush (a progress write, or the page going away).
void WebApp::StartRecording() {
  ReplayRecorder::Options recording;
  recording.folder = setup_.saveFolder + "/replays";
  recording.source = "web";
  recording.seed = setup_.seed;
  recording.keep = kReplaysKept;
  recorder_ = std::make_unique<ReplayRecorder>(recording);
  recorder_->Attach(scenes_, *loop_);
}

// A hidden page pauses the game, as losing focus does on the desktop, so the pause panel waits
// for the player on return; frames stop until then.
void WebApp::OnHidden(bool hidden) {
  // Only hiding touches the game's pause; showing the page restarts the frames but leaves the game
  // paused.
  if (hidden) platform::Time::SetPaused(true);
  pacer_.SetFocused(!hidden);
}

// Browsers start a page's audio context suspended until a user gesture; the first touch, click
// or key resumes the one that the OpenAL back end plays through.
void WebApp::ResumeSound() {
  // The typeof test keeps a page without the AL object from raising a ReferenceError.
  EM_ASM({
    if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx) AL.currentCtx.audioCtx.resume();
  });
}

void WebApp::Frame() {
  if (pacer_.Paused()) return;
  const double startMs = emscripten_get_now();
  const float step = pacer_.BeginFrame(startMs / 1000.0, platform::Time::TargetFrameRate());
  if (canvas_.Resize()) platform::Screen::SetSafeAreaInsets(canvas_.SafeArea());
  const int width = canvas_.Width(), height = canvas_.Height();
  platform::Screen::SetSize(width, height);
  // Both sizes are passed because browser events use CSS pixels while drawing uses the canvas's
  // own pixels.
  input_.SetViewport(canvas_.CssWidth(), canvas_.CssHeight(), width, height);

  loop_->RunFrame(step);
  audio_->Update();
  // A drawing failure is logged and the frame still counts; exceptions from the game step or audio
  // above are not caught here.
  try {
    // Without an active scene, frame_ keeps its earlier contents and is rendered again.
    if (platform::Scene* scene = scenes_.ActiveScene()) view_.Fill(*scene, width, height, frame_);
    renderer_->Render(frame_, platform::RenderTarget{0, width, height});
  } catch (const std::exception& error) {
    platform::Log::Error(std::string("hexgrove: frame not drawn: ") + error.what());
  }
  ++frames_;
  const double workMs = emscripten_get_now() - startMs;
  // Running mean without a stored sum: works of 4 ms and then 6 ms give 4, then 4 + (6 - 4) / 2 =
  // 5. Counting the frame first keeps the divisor above zero.
  frameWorkMs_ += (workMs - frameWorkMs_) / static_cast<double>(frames_);
  if (frames_ == 1) OnFirstFrame();
}

void WebApp::OnFirstFrame() {
  firstFrameAtMs_ = emscripten_get_now();  // milliseconds since the page started loading
  EM_ASM({
    if (Module.hexgroveShown) Module.hexgroveShown();
  });
}

// Keys from here to "recorded" are present in every result; level, phase, player, remaining and
// timer appear only while their objects are live, so a reader must allow for their absence.
std::string WebApp::StateJson() const {
  nlohmann::json state = {{"frames", frames_},
                          {"glErrors", renderer_ ? renderer_->GlErrorCount() : 0},
                          {"firstFrameMs", firstFrameAtMs_},
                          {"frameWorkMs", frameWorkMs_},
                          {"width", canvas_.Width()},
                          {"height", canvas_.Height()},
                          {"paused", pacer_.Paused()},
                          {"recording", recorder_ && recorder_->Recording()},
                          {"recorded", recorder_ ? recorder_->Written().size() : 0}};
  if (const auto* levels = framework::GameLevelsController::InstanceRef().Live()) {
    state["level"] = levels->shownLevel;
  }
  if (const game::LevelManager* match = game::LevelManager::Live()) {
    // Written as the enum's number, so reordering the game states changes what readers of this
    // JSON see.
    state["phase"] = static_cast<int>(match->gameState);
    if (const game::CharacterActions* player = match->mainCharacter.Get()) {
      const platform::Vec3 position = player->GetSceneObject().GetTransform().Position();
      state["player"] = {position.x, position.y, position.z};
    }
  }
  if (const game::UIManager* hud = game::UIManager::InstanceRef().Live()) {
    state["remaining"] = hud->RemainingTime();
    if (hud->timer) state["timer"] = hud->timer->text;
  }
  return state.dump();
}

}  // namespace app
