#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/replay/replay.h"
#include "app/replay/replay_writer.h"
#include "platform/loop/frame_observer.h"
#include "platform/loop/scene_load_listener.h"

namespace platform {
class FrameLoop;
class SceneManager;
}  // namespace platform

namespace app {

// Records every match a frame loop plays into a replay file of its own: the header when the
// match scene loads, then each frame's latched input and step, a state check every
// `hashEvery` physics steps, and the end line once the match is decided (or "unfinished" when
// the scene is left or the recorder finishes first). Frames after the verdict are not kept.
// Failures to write are logged once per file and never stop the game.
class ReplayRecorder : public platform::FrameObserver, public platform::SceneLoadListener {
 public:
  struct Options {
    std::string folder;     // made when missing
    std::string source;     // who recorded: "desktop", "sim", "web", "test"
    uint64_t seed = 0;      // the run's seed, for the header
    MatchOverrides overrides;
    int hashEvery = Replay::kDefaultHashEvery;
    int keep = 0;  // recordings kept in the folder, oldest removed first; 0 keeps every one
    // The file name for the `match`-th recording (from 1); by default a timestamp.
    std::function<std::string(int match)> fileName;
  };

  explicit ReplayRecorder(Options options);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // Listens to the scene loads and frames of a game: a load of scene 0 starts a match, whose file
  // is opened at its first frame (with the loop's settings in the header).
  void Attach(platform::SceneManager& scenes, platform::FrameLoop& loop) {
    Listen(scenes);
    Watch(loop);
  }
  void Listen(platform::SceneManager& scenes);
  void Watch(platform::FrameLoop& loop);
  // Ends the open recording (as "unfinished" when undecided) while its scene is still there,
  // and stops recording. The recorder must outlive the loop it watches (it stays its observer).
  void Finish();

  void BeforeLoad(int index) override;
  void AfterLoad(int index) override;
  void AfterLatch() override;
  void AfterFrame() override;

  bool Recording() const { return file_ != nullptr; }
  // A path beside this one: the file being written.
  const std::string& Path() const { return path_; }
  // Finished recordings, in order.
  const std::vector<std::string>& Written() const { return written_; }

 private:
  void Start();
  void Open();
  void CountRefills();
  void End();
  void Close();

  Options options_;
  platform::SceneManager* scenes_ = nullptr;
  platform::FrameLoop* loop_ = nullptr;
  Replay header_;  // only the header is filled
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string openError_;  // why the file could not be opened, logged after the frame
  std::unique_ptr<ReplayWriter> writer_;
  bool finished_ = false;
  bool pending_ = false;  // a match was loaded; its file opens at its first frame
  bool decided_ = false;
  int matches_ = 0;
  int64_t frames_ = 0;
  int64_t steps_ = 0;
  int64_t nextCheck_ = 0;
  int32_t refills_ = 0;
  int32_t playerRefills_ = 0;
  std::vector<uint8_t> flying_;  // per cast member: 0 unknown, 1 grounded, 2 flying
  std::vector<std::string> written_;
};

}  // namespace app
