#pragma once
// A sound emitter on a scene object: an assigned clip that plays and stops, and one-shots that
// play over it. What the source is doing is kept here, against the engine's real-time clock, so
// behaviours and their tests see the same state with or without a sound card; the open
// AudioDevice, if any, makes it audible.
//
// Deactivating or destroying the object silences the source, one-shots included. Stop() halts
// only the assigned clip: a crash one-shot rings on when the horn is released.

#include <vector>

#include "platform/audio/audio_clips.h"
#include "platform/core/type_registry.h"

namespace tw {

class AudioDevice;

class AudioSource : public Behaviour {
 public:
  static void Declare(TypeBuilder<AudioSource>& t);
  AudioSource();
  ~AudioSource() override;

  float volume = 1.0f;       // 0 to 1; applies to sounds started afterwards
  bool loop = false;         // the assigned clip repeats until stopped
  bool playOnAwake = false;  // plays the assigned clip whenever the source starts running

  const AudioClip* Clip() const { return clip_; }
  void SetClip(const AudioClip* clip);  // a different clip stops what is playing
  void Play();                          // the assigned clip, from its start
  void Stop();
  // Plays `clip` once over whatever the source plays; the assigned clip is left alone.
  void PlayOneShot(const AudioClip* clip);

  bool IsPlaying() const;  // the assigned clip is sounding
  // Starts, on a device that has just opened, every source's clip that is playing without one.
  static void StartPlayingOn(AudioDevice& device);
  std::vector<const AudioClip*> SoundingOneShots() const;
  int OneShotsStarted() const { return oneShotsStarted_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct OneShot {
    const AudioClip* clip;
    double startedAt;
  };
  double Now() const;
  bool Sounding(const AudioClip& clip, double startedAt) const;
  bool CanPlay(const AudioClip* clip, const char* what) const;

  const AudioClip* clip_ = nullptr;
  bool playing_ = false;
  bool playingLoops_ = false;
  double startedAt_ = 0.0;
  std::vector<OneShot> oneShots_;
  int oneShotsStarted_ = 0;
};

// Registers the audio components with the scene-data registry.
void RegisterAudioTypes();

}  // namespace tw
