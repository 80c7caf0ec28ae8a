/*
 * Keeps what each loop slot is asked to play apart from what the back end has been told, and
 * closes the gap when a slot or a switch changes. StartLoop and StopLoop edit a slot, the switches
 * edit a flag, and both then go through Reconcile, which sends at most one start or stop per slot.
 * One-shot sounds have no such memory: one that cannot play now is dropped.
 */
#include "platform/services/audio_service.h"

#include <stdexcept>
#include <string>

namespace platform {
namespace {

void CheckSlot(int slot) {
  if (slot < 0 || slot >= AudioService::kSlots) {
    throw std::out_of_range("AudioService: loop slot " + std::to_string(slot) + " outside 0.." +
                            std::to_string(AudioService::kSlots - 1));
  }
}

}  // namespace

AudioService::AudioService(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) throw std::invalid_argument("AudioService: no back end");
}

int AudioService::AddClip(const AudioClip& clip) { return backend_->Upload(clip); }

void AudioService::Play(int clip, float gain) {
  if (clip < 0 || paused_ || !soundOn_) return;
  backend_->PlayOnce(clip, gain);
}

void AudioService::StartLoop(int slot, int clip, Kind kind, float gain) {
  CheckSlot(slot);
  Loop& loop = loops_[static_cast<size_t>(slot)];
  // Asking again for the same clip, kind and gain changes nothing, so repeating a request does not
  // restart the sound.
  if (loop.clip == clip && loop.kind == kind && loop.gain == gain) return;
  if (loop.playing) {
    backend_->StopLoop(slot);
    loop.playing = false;
  }
  // The playing flag must be false here, or Reconcile would see no difference and never start the
  // new clip.
  loop = Loop{clip, kind, gain, false};
  Reconcile(slot);
}

void AudioService::StopLoop(int slot) {
  CheckSlot(slot);
  Loop& loop = loops_[static_cast<size_t>(slot)];
  loop.clip = -1;
  Reconcile(slot);
}

void AudioService::SetSoundOn(bool on) {
  soundOn_ = on;
  ReconcileAll();
}

void AudioService::SetMusicOn(bool on) {
  musicOn_ = on;
  ReconcileAll();
}

void AudioService::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  backend_->SetPaused(paused);
}

bool AudioService::Audible(const Loop& loop) const {
  // Pause plays no part here: a loop asked for while paused is still passed on to the back end.
  return loop.clip >= 0 && (loop.kind == Kind::Music ? musicOn_ : soundOn_);
}

void AudioService::Reconcile(int slot) {
  Loop& loop = loops_[static_cast<size_t>(slot)];
  const bool audible = Audible(loop);
  if (audible == loop.playing) return;
  if (audible) {
    backend_->StartLoop(slot, loop.clip, loop.gain);
  } else {
    backend_->StopLoop(slot);
  }
  loop.playing = audible;
}

void AudioService::ReconcileAll() {
  for (int slot = 0; slot < kSlots; ++slot) Reconcile(slot);
}

}  // namespace platform
