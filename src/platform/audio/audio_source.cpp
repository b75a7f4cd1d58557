/*
 * Tracks what a source is playing by the clock, next to the device that makes the sound. Play,
 * Stop and PlayOneShot update the source's own state first and then tell the device, if one is
 * open. IsPlaying and SoundingOneShots therefore work out their answers from start times and clip
 * lengths, and give them without a device too. StartPlayingOn uses the same state to start running
 * clips on a given device.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace tw {

void AudioSource::Declare(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip_)
      .Field("volume", &AudioSource::volume, {0.0f, 1.0f})
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop);
}

namespace {

// Every source there is, for StartPlayingOn.
std::vector<AudioSource*>& LiveSources() {
  static std::vector<AudioSource*> sources;
  return sources;
}

}  // namespace

AudioSource::AudioSource() {
  LiveSources().push_back(this);
}

AudioSource::~AudioSource() {
  // Taken off the list so that StartPlayingOn never meets a destroyed source.
  std::erase(LiveSources(), this);
  if (AudioDevice* device = AudioDevice::Active()) device->Release(this);
}

void AudioSource::StartPlayingOn(AudioDevice& device) {
  // Clips start from their beginning, as Play takes no offset, and one-shots are left out.
  // playingLoops_ is used because loop may have changed since the clip was started.
  for (AudioSource* source : LiveSources())
    if (source->IsPlaying())
      device.Play(source, *source->clip_, source->volume, source->playingLoops_);
}

void AudioSource::SetClip(const AudioClip* clip) {
  if (clip == clip_) return;
  // Stopping before the swap keeps the rule that playing_ implies a clip: IsPlaying dereferences
  // clip_, which may become null here.
  Stop();
  clip_ = clip;
}

void AudioSource::Play() {
  if (!CanPlay(clip_, "its clip")) return;
  playing_ = true;
  playingLoops_ = loop;
  startedAt_ = Now();
  if (AudioDevice* device = AudioDevice::Active()) device->Play(this, *clip_, volume, loop);
}

void AudioSource::Stop() {
  playing_ = false;
  if (AudioDevice* device = AudioDevice::Active()) device->Stop(this);
}

void AudioSource::PlayOneShot(const AudioClip* clip) {
  if (!CanPlay(clip, "a one-shot")) return;
  const double now = Now();
  // Drops one-shots that have ended, so the list does not grow with every click.
  std::erase_if(oneShots_, [&](const OneShot& s) { return !Sounding(*s.clip, s.startedAt); });
  oneShots_.push_back({clip, now});
  ++oneShotsStarted_;
  if (AudioDevice* device = AudioDevice::Active()) device->PlayOneShot(this, *clip, volume);
}

bool AudioSource::IsPlaying() const {
  // A looping clip plays until it is stopped; any other ends by its length. playing_ is tested
  // first because clip_ may be null when it is false.
  return playing_ && (playingLoops_ || Sounding(*clip_, startedAt_));
}

std::vector<const AudioClip*> AudioSource::SoundingOneShots() const {
  std::vector<const AudioClip*> sounding;
  // Ended one-shots can linger in the list until the next PlayOneShot, so they are filtered here.
  for (const OneShot& s : oneShots_)
    if (Sounding(*s.clip, s.startedAt)) sounding.push_back(s.clip);
  return sounding;
}

void AudioSource::OnEnable() {
  // A source without a clip is skipped quietly; calling Play would log an error.
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  // Forgotten, not paused: enabling the source again starts its clip only through playOnAwake.
  playing_ = false;
  oneShots_.clear();
  if (AudioDevice* device = AudioDevice::Active()) device->StopAll(this);
}

double AudioSource::Now() const {
  return GetTime().realTime;
}

bool AudioSource::Sounding(const AudioClip& clip, double startedAt) const {
  // A clip of 44100 samples lasts 1 second: started at 10.0, it sounds at 10.5 and no longer at
  // 11.0.
  return Now() - startedAt < clip.Seconds();
}

// A source that is switched off stays silent, as one that is switched off mid-sound does.
bool AudioSource::CanPlay(const AudioClip* clip, const char* what) const {
  // A missing clip is logged as an error, while a source that is not running refuses without a
  // message.
  if (!clip) {
    LogError("AudioSource on " + Object().Path() + ": " + what + " is not set");
    return false;
  }
  return IsRunning();
}

void RegisterAudioTypes() {
  TypeRegistry::Global().Register<AudioSource>("AudioSource");
}

}  // namespace tw
