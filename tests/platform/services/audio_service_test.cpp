/*
 * Drives the audio service over a back end that records its calls, and checks which calls get
 * through for different states of the sound, music and pause switches. The service owns the back
 * end while the fixture keeps a plain pointer to read the record. Tests set the switches, clear
 * the record, act, and then compare the kinds of call in order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/services/audio_service.h"
#include "platform/services/null_audio_backend.h"

namespace platform {
namespace {

using Call = NullAudioBackend::Call;
using Kind = Call::Kind;

class AudioServiceTest : public ::testing::Test {
 protected:
  AudioServiceTest() {
    auto backend = std::make_unique<NullAudioBackend>();
    // Taken before the move, since the unique_ptr is empty afterwards. The pointer is good only as
    // long as service_ lives.
    backend_ = backend.get();
    service_ = std::make_unique<AudioService>(std::move(backend));
    AudioClip clip;
    clip.samples.assign(100, 1000);
    effect_ = service_->AddClip(clip);
    // The same samples are added twice to get two ids, which the loop test needs to tell a new
    // clip from the old one.
    tune_ = service_->AddClip(clip);
  }

  // Leaves out channel, buffer and gain, so a test can compare the order of calls first and look
  // at the details separately.
  std::vector<Kind> Kinds() const {
    std::vector<Kind> kinds;
    for (const Call& call : backend_->Calls()) kinds.push_back(call.kind);
    return kinds;
  }

  NullAudioBackend* backend_ = nullptr;
  std::unique_ptr<AudioService> service_;
  int effect_ = -1;
  int tune_ = -1;
};

TEST_F(AudioServiceTest, EffectsPlayOnlyWhenSoundIsOnAndNotPaused) {
  struct Case {
    const char* name;
    bool soundOn;
    bool musicOn;
    bool paused;
    bool plays;
  };
  const Case cases[] = {
      {"all on", true, true, false, true},
      {"music off", true, false, false, true},
      {"sound off", false, true, false, false},
      {"paused", true, true, true, false},
  };
  for (const Case& c : cases) {
    service_->SetSoundOn(c.soundOn);
    service_->SetMusicOn(c.musicOn);
    service_->SetPaused(c.paused);
    // Changing the switches can record calls of its own, such as Pause, so the record is emptied
    // just before Play.
    backend_->ClearCalls();
    service_->Play(effect_, 0.5f);
    const bool played = !backend_->Calls().empty() && backend_->Calls().back().kind == Kind::PlayOnce;
    EXPECT_EQ(played, c.plays) << c.name;
    if (played) {
      EXPECT_EQ(backend_->Calls().back().gain, 0.5f) << c.name;
    }
  }
  // The last case left the service paused. Clearing before the resume means Resume must be
  // recorded, and the refused clip must add nothing to it.
  backend_->ClearCalls();
  service_->SetPaused(false);
  service_->SetSoundOn(true);
  service_->Play(-1);  // a clip the back end refused
  EXPECT_EQ(Kinds(), std::vector<Kind>{Kind::Resume});
}

TEST_F(AudioServiceTest, LoopsFollowTheirSwitchAndStartWhenItComesOn) {
  service_->SetMusicOn(false);
  service_->StartLoop(1, tune_, AudioService::Kind::Music);
  service_->StartLoop(0, effect_, AudioService::Kind::Effect);
  EXPECT_EQ(Kinds(), std::vector<Kind>{Kind::StartLoop}) << "only the effect loop may sound";
  EXPECT_EQ(backend_->Calls()[0].channel, 0);

  backend_->ClearCalls();
  // The music loop was requested while music was off. The service remembered it, and now starts it
  // on slot 1 with the same clip.
  service_->SetMusicOn(true);
  ASSERT_EQ(Kinds(), std::vector<Kind>{Kind::StartLoop});
  EXPECT_EQ(backend_->Calls()[0].channel, 1);
  EXPECT_EQ(backend_->Calls()[0].buffer, tune_);

  backend_->ClearCalls();
  service_->SetSoundOn(false);
  service_->SetSoundOn(false);
  ASSERT_EQ(Kinds(), std::vector<Kind>{Kind::StopLoop}) << "switching off twice stops once";
  EXPECT_EQ(backend_->Calls()[0].channel, 0);

  backend_->ClearCalls();
  // The request is forgotten even though the loop is silent, so switching sound on again has
  // nothing to restart.
  service_->StopLoop(0);  // asked to stop while silent: nothing to tell the back end
  service_->SetSoundOn(true);
  EXPECT_TRUE(Kinds().empty()) << "a stopped loop does not come back with the switch";

  backend_->ClearCalls();
  service_->StartLoop(1, tune_, AudioService::Kind::Music);
  EXPECT_TRUE(Kinds().empty()) << "asking again for the playing loop changes nothing";
  service_->StartLoop(1, effect_, AudioService::Kind::Music);
  EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::StopLoop, Kind::StartLoop})) << "a new clip replaces the old";
}

TEST_F(AudioServiceTest, PauseHoldsTheBackEndOnceAndBadSlotsAreRefused) {
  service_->SetPaused(true);
  service_->SetPaused(true);
  service_->SetPaused(false);
  EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Pause, Kind::Resume}));
  // kSlots is the first index past the end and -1 lies just below the start, so both edges of the
  // range are covered.
  EXPECT_THROW(service_->StartLoop(AudioService::kSlots, tune_, AudioService::Kind::Music), std::out_of_range);
  EXPECT_THROW(service_->StopLoop(-1), std::out_of_range);
  EXPECT_THROW(AudioService(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace platform
