/*
 * Runs the desktop front end on a small scene and tests the pieces around it: window events,
 * screenshot names and the pictures folder. RunDesktop takes its scenes, frame limit and
 * after-frame callback from DesktopOptions, while a FrameRecorder inside the scene notes what
 * reached the components. The tests that open a window select SDL's offscreen driver and skip when
 * no GL window can be made there. Environment variables are changed through a guard that puts the
 * old values back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/desktop_app.h"
#include "app/desktop/exit_codes.h"
#include "app/desktop/frame_pacer.h"
#include "app/desktop/pictures_folder.h"
#include "app/desktop/screenshot_writer.h"
#include "app/desktop/window_events.h"
#include "platform/core/app_control.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/mesh_filter.h"
#include "platform/render/components/mesh_renderer.h"
#include "support/scene_fixture.h"
#include "support/scratch_folder.h"

#if defined(HEXGROVE_HAS_SDL)
#include <SDL.h>
#endif

namespace app {
namespace {

// Counts frames and keeps the pointer presses it sees.
class FrameRecorder : public platform::Component {
 public:
  // Runs on ticked frames, so the count stands still while the game is paused even though frames
  // are still shown.
  void OnFrame() override {
    ++frames;
    if (platform::Input::PointerDown()) presses.push_back(platform::Input::PointerPosition());
  }
  int frames = 0;
  std::vector<platform::Vec2> presses;
};

// Sets an environment variable for the life of the guard.
class EnvironmentGuard {
 public:
  // A null value unsets the variable. The name pointer is kept without a copy, so it must outlive
  // the guard, as a string literal does.
  EnvironmentGuard(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the pointer from getenv may go stale once the variable is
    // changed.
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // An empty previous_ means the variable did not exist before, which is not the same as existing
  // with an empty value, so it is unset again.
  ~EnvironmentGuard() {
    if (previous_) setenv(name_, previous_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

// Loads a scene with a camera, one tile and a FrameRecorder, and sends screenshots to a scratch
// folder where the tests can count them. The recorder belongs to the scene; recorder_ only points
// at it and is good for as long as that scene is loaded.
class DesktopAppTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    folder_ = testing_support::MakeScratchFolder("desktop_app_test");
    LoadScene([this](platform::Scene& scene) {
      platform::SceneObject& camera = scene.CreateObject("camera");
      camera.GetTransform().SetPosition(platform::Vec3(0.0f, 3.0f, -6.0f));
      camera.AddComponent<platform::Camera>().clearFlags = platform::Camera::ClearMode::SolidColor;
      platform::SceneObject& tile = scene.CreateObject("tile");
      tile.AddComponent<platform::MeshFilter>().mesh = "HexTile";
      tile.AddComponent<platform::MeshRenderer>();
      recorder_ = &scene.CreateObject("recorder").AddComponent<FrameRecorder>();
    });
    options_.scenes = &scenes_;
    options_.screenshotFolder = folder_.string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The order of the result is unspecified, so tests look at the count first and index it only
  // when there is one file.
  std::vector<std::filesystem::path> Screenshots() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) found.push_back(entry.path());
    return found;
  }

  DesktopOptions options_;
  FrameRecorder* recorder_ = nullptr;
  std::filesystem::path folder_;
};

TEST_F(DesktopAppTest, WithoutScenesItRefusesToStart) {
  DesktopOptions none;
  EXPECT_EQ(RunDesktop(none), kExitBadUsage);
  // A manager with no scenes is refused in the same way as a missing manager.
  platform::SceneManager empty;
  none.scenes = &empty;
  EXPECT_EQ(RunDesktop(none), kExitBadUsage);
  ASSERT_FALSE(log_.Errors().empty());
}

TEST_F(DesktopAppTest, WithNoDisplayItSaysSoAndExitsWithThree) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is present";
  // A driver name inherited from the surroundings, such as offscreen, could give SDL a window
  // without any display, and the refusal would not happen.
  EnvironmentGuard noDriver("SDL_VIDEODRIVER", nullptr);
  EXPECT_EQ(RunDesktop(options_), kExitNoDisplay);
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_NE(log_.Errors()[0].find("no display"), std::string::npos) << log_.Errors()[0];
  EXPECT_EQ(recorder_->frames, 0);
}

#if defined(HEXGROVE_HAS_SDL)

// The real loop on SDL's offscreen video driver: frames run and show, input arrives through the
// window's events, F12 saves a picture, Escape pauses (frames still show, nothing ticks) and a
// quit request (the pause panel's Quit) ends the loop.
TEST_F(DesktopAppTest, RunsFramesTakesInputSavesAScreenshotPausesOnEscapeAndQuitsOnRequest) {
  // SDL reads this variable when its video part starts, so it has to be set before RunDesktop.
  EnvironmentGuard headless("SDL_VIDEODRIVER", "offscreen");
  // An upper bound only: the quit request after frame 5 ends the run sooner, and a quit that
  // failed would still not hang the test.
  options_.maxFrames = 20;
  std::vector<int> shown;
  // Runs after each shown frame, counting from 1, so an event pushed here is seen by the next
  // frame. The press and F12 go in after frame 1 and Escape after frame 3, so frames 4 and 5 are
  // shown paused and the recorder ticks three times out of five.
  options_.afterFrame = [&](int frame) {
    shown.push_back(frame);
    SDL_Event event{};
    if (frame == 1) {
      event.type = SDL_MOUSEBUTTONDOWN;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = 100;
      event.button.y = 60;
      // SDL_PushEvent copies the event into its queue, so the same variable can be refilled for
      // the key press.
      SDL_PushEvent(&event);
      event.type = SDL_KEYDOWN;
      event.key.keysym.scancode = SDL_SCANCODE_F12;
      SDL_PushEvent(&event);
    }
    if (frame == 3) {
      event.type = SDL_KEYDOWN;
      event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
      SDL_PushEvent(&event);
    }
    if (frame == 5) {
      EXPECT_TRUE(platform::Time::Paused());
      EXPECT_TRUE(platform::AppControl::QuitSupported());
      platform::AppControl::RequestQuit();
    }
  };
  const int result = RunDesktop(options_);
  // The pause flag is global. It is read first for the check below, then cleared before the skip
  // and the assertion, since either may return early and leave later tests paused.
  const bool paused = platform::Time::Paused();
  platform::Time::SetPaused(false);
  if (result == kExitNoDisplay) GTEST_SKIP() << "no GL window on the offscreen driver: " << log_.Errors().back();
  ASSERT_EQ(result, kExitOk) << (log_.Errors().empty() ? "" : log_.Errors().back());

  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(paused);
  EXPECT_EQ(recorder_->frames, 3) << "paused frames tick nothing";
  EXPECT_FALSE(platform::AppControl::QuitSupported()) << "only while the window runs";
  EXPECT_EQ(platform::Screen::Width(), 540);
  EXPECT_EQ(platform::Screen::Height(), 960);
  ASSERT_EQ(recorder_->presses.size(), 1u);
  // SDL counts y from the top and the game from the bottom: in a window 960 high, y 60 becomes 960
  // - 60 = 900.
  EXPECT_EQ(recorder_->presses[0], platform::Vec2(100.0f, 900.0f)) << "pixels from the bottom left";
  EXPECT_EQ(platform::Input::Backend(), nullptr) << "the window's input is uninstalled on the way out";

  const auto pictures = Screenshots();
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].extension(), ".png");
  // A size well above a bare header shows that picture data was written, without fixing the exact
  // pixels.
  EXPECT_GT(std::filesystem::file_size(pictures[0]), 1000u);
}

// Nothing asks to quit here, so the frame limit alone ends the loop, with the normal exit code and
// exactly four ticks.
TEST_F(DesktopAppTest, StopsAfterTheFramesAskedFor) {
  EnvironmentGuard headless("SDL_VIDEODRIVER", "offscreen");
  options_.maxFrames = 4;
  const int result = RunDesktop(options_);
  if (result == kExitNoDisplay) GTEST_SKIP() << "no GL window on the offscreen driver";
  EXPECT_EQ(result, kExitOk);
  EXPECT_EQ(recorder_->frames, 4);
  EXPECT_TRUE(Screenshots().empty());
}

SDL_Event WindowEvent(Uint8 kind) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = kind;
  return event;
}

// SDL sets repeat on the key events it sends while a key is held, which lets a test tell a fresh
// press from a held one.
SDL_Event KeyDown(SDL_Scancode code, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = code;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

TEST(WindowEventsTest, FocusAndMinimisingPauseAndLosingFocusLetsGoOfInput) {
  platform::SdlInput input;
  FramePacer pacer;
  WindowRequests requests;
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  WindowEvents::Handle(press, input, pacer, requests);
  WindowEvents::Handle(KeyDown(SDL_SCANCODE_W), input, pacer, requests);
  // Takes in the press and the W key before focus goes, so the next Collect shows what losing
  // focus changed.
  input.Collect();

  WindowEvents::Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), input, pacer, requests);
  EXPECT_TRUE(pacer.Paused());
  EXPECT_TRUE(requests.pause) << "the game pauses too, so its panel shows on return";
  // No button-up or key-up event was sent. The release comes from the focus loss alone; without it
  // a key let go in another window would seem held on return.
  const platform::RawInput released = input.Collect();
  EXPECT_FALSE(released.pointerHeld);
  EXPECT_TRUE(released.pointerReleasedSinceLatch);
  EXPECT_FALSE(released.keysHeld[static_cast<size_t>(platform::Key::W)]);
  WindowEvents::Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), input, pacer, requests);
  EXPECT_FALSE(pacer.Paused());

  WindowEvents::Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), input, pacer, requests);
  EXPECT_TRUE(pacer.Paused());
  WindowEvents::Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED), input, pacer, requests);
  EXPECT_FALSE(pacer.Paused());
  // Focus and minimise events set the pause request but leave the other requests untouched; pause
  // and togglePause are separate flags.
  EXPECT_FALSE(requests.quit);
  EXPECT_FALSE(requests.screenshot);
  EXPECT_FALSE(requests.togglePause);
}

TEST(WindowEventsTest, F12AsksForAScreenshotEscapeForThePauseAndClosingForTheEnd) {
  struct Case {
    const char* name;
    SDL_Event event;
    bool screenshot;
    bool quit;
    // Last and defaulted, so rows that have nothing to do with the pause can leave it out.
    bool togglePause = false;
  };
  SDL_Event close{};
  close.type = SDL_QUIT;
  const Case cases[] = {
      {"F12", KeyDown(SDL_SCANCODE_F12), true, false},
      {"held F12 repeating", KeyDown(SDL_SCANCODE_F12, true), false, false},
      {"Escape", KeyDown(SDL_SCANCODE_ESCAPE), false, false, true},
      {"held Escape repeating", KeyDown(SDL_SCANCODE_ESCAPE, true), false, false, false},
      {"window closed", close, false, true},
      {"W", KeyDown(SDL_SCANCODE_W), false, false},
  };
  for (const Case& c : cases) {
    // Fresh objects for each row, because Handle sets flags in requests and one row's flag would
    // otherwise carry into the next.
    platform::SdlInput input;
    FramePacer pacer;
    WindowRequests requests;
    WindowEvents::Handle(c.event, input, pacer, requests);
    EXPECT_EQ(requests.screenshot, c.screenshot) << c.name;
    EXPECT_EQ(requests.quit, c.quit) << c.name;
    EXPECT_EQ(requests.togglePause, c.togglePause) << c.name;
  }
}

#endif  // HEXGROVE_HAS_SDL

TEST(ScreenshotWriterTest, NamesFollowTheClockAndNeverOverwrite) {
  const std::filesystem::path folder = testing_support::MakeScratchFolder("screenshot_names");
  std::tm when{};
  // tm_year counts from 1900 and tm_mon from 0, so month 2 is March and the stamp reads
  // 20240307-090503.
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 7;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 3;
  const std::string first = ScreenshotWriter::FreeName(folder.string(), when);
  EXPECT_EQ(std::filesystem::path(first).filename(), "hexgrove-20240307-090503.png");
  // One byte on disk makes the name taken. The temporary stream closes at the end of the
  // statement, so the file exists before FreeName looks again; the suffixes then start at -2.
  std::ofstream(first).put('x');
  const std::string second = ScreenshotWriter::FreeName(folder.string(), when);
  EXPECT_EQ(std::filesystem::path(second).filename(), "hexgrove-20240307-090503-2.png");
  std::ofstream(second).put('x');
  EXPECT_EQ(std::filesystem::path(ScreenshotWriter::FreeName(folder.string(), when)).filename(),
            "hexgrove-20240307-090503-3.png");
  std::filesystem::remove_all(folder);
}

// F12's folder: the XDG pictures folder when the user-dirs file names one that exists, else the
// data folder (made when missing).
TEST(PicturesFolderTest, UserDirsPicturesFolderWhenItExistsElseTheDataFolder) {
  struct Case {
    const char* name;
    const char* text;
    const char* expected;  // relative to the home folder; "" for none
  };
  // User-dirs files turn a folder off by pointing it at the home folder itself, so a bare $HOME/
  // gives an empty result, the same as a missing entry.
  const Case cases[] = {
      {"quoted with $HOME", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/Bilder"},
      {"indented, CRLF", "  XDG_PICTURES_DIR=\"$HOME/Pics\"\r\n", "/Pics"},
      {"disabled (bare $HOME)", "XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
      {"absent", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
  };
  for (const Case& c : cases) {
    const std::string parsed = PicturesFolder::ParseUserDirs(c.text, "/home/u");
    // An empty expected text means no folder at all, not the home folder; "/Bilder" stands for
    // "/home/u/Bilder".
    EXPECT_EQ(parsed, *c.expected ? std::string("/home/u") + c.expected : std::string()) << c.name;
  }

  const std::filesystem::path home = testing_support::MakeScratchFolder("pictures_home");
  std::filesystem::create_directories(home / ".config");
  std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
  // These guards keep the machine's own settings out: the config is looked for under the scratch
  // home, no pictures variable is set, and the fallback folder lies inside the scratch home too.
  EnvironmentGuard homeGuard("HOME", home.c_str());
  EnvironmentGuard configGuard("XDG_CONFIG_HOME", nullptr);
  EnvironmentGuard picturesGuard("XDG_PICTURES_DIR", nullptr);
  EnvironmentGuard dataGuard("HEXGROVE_DATA_DIR", (home / "data").c_str());
  EXPECT_EQ(PicturesFolder::Resolve(), (home / "data").string()) << "the named folder does not exist";
  EXPECT_TRUE(std::filesystem::is_directory(home / "data"));
  std::filesystem::create_directories(home / "Pictures");
  // The same settings now give the other answer, so Resolve has to look at the disk on each call
  // and must not keep its first result.
  EXPECT_EQ(PicturesFolder::Resolve(), (home / "Pictures").string());
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace app
