#pragma once
// The sound output, on SDL2_mixer. One device is open at a time; audio sources find it through
// Active() and play nothing (but keep their state) when there is none.
//
// SDL2_mixer is not linked into the game: the device loads it (dlopen of its shared library) when
// it opens, so a headless run never loads the mixer and the many libraries it pulls in (fluidsynth,
// glib, pulse, jack, sndfile...), which cost more start-up time than the rest of the game's.
// When the library cannot be loaded, one error is logged and the game runs silent.
//
// Mixer channels: each source that plays its own clip gets a channel of its own for as long as it
// lives; one-shots share a pool of the remaining channels, the oldest giving way when all are
// busy. So a click always sounds over a held horn.

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

struct Mix_Chunk;

namespace tw {

struct MixerLibrary;  // SDL2_mixer's functions, looked up in its shared library
struct SdlLibrary;    // SDL's (platform/os/backend/sdl_library.h)

// The shared library the device loads SDL2_mixer from (its soname).
#if defined(_WIN32)
inline constexpr const char* kMixerLibrary = "SDL2_mixer.dll";
#elif defined(__APPLE__)
inline constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.0.dylib";
#else
inline constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
#endif

class AudioDevice {
 public:
  static constexpr int kSourceChannels = 16;
  static constexpr int kOneShotChannels = 16;

  // The sound card, falling back (with one log line) to SDL's dummy driver, which plays in real
  // time into nothing. Headless runs open no device at all.
  AudioDevice();
  // Tries SDL audio drivers in order; "" is SDL's own choice. When none opens, logs one line and
  // the game runs silent. Tests ask for {"dummy"}, so they never touch a sound card.
  // `mixerLibrary` is where SDL2_mixer is loaded from; when it cannot be loaded, an error is
  // logged and the game runs silent.
  explicit AudioDevice(const std::vector<std::string>& drivers,
                       const std::string& mixerLibrary = kMixerLibrary);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  static AudioDevice* Active();  // the open device, or null
  bool IsOpen() const { return open_; }
  const std::string& Driver() const { return driver_; }  // "pulseaudio", "dummy", ...
  int PlayingChannels() const;

  // While quiet nothing starts sounding (a replay running many frames at once to get somewhere
  // would sound them all together); what sounds goes on, and what stops, stops. Sources keep
  // their state: AudioSource::StartPlayingOn sounds again the clips that should be playing.
  void SetQuiet(bool quiet) { quiet_ = quiet; }

  // For audio sources; `owner` identifies the source.
  void Play(const void* owner, const AudioClip& clip, float volume, bool loop);
  void Stop(const void* owner);  // the owner's own clip, not its one-shots
  void PlayOneShot(const void* owner, const AudioClip& clip, float volume);
  void StopAll(const void* owner);  // its clip and its one-shots
  void Release(const void* owner);  // StopAll, and its channel goes back to the pool

 private:
  bool TryOpen(const std::string& driver, std::string& error);
  void SetUpChannels();
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  int SourceChannel(const void* owner);
  int FreeOneShotChannel() const;

  const SdlLibrary* sdl_ = nullptr;
  const MixerLibrary* mix_ = nullptr;
  bool open_ = false;
  std::string driver_;
  std::map<const AudioClip*, Mix_Chunk*> chunks_;  // in the device's format, by SDL_mixer
  std::vector<const void*> channelOwners_;         // by channel: the source it was last started for
  bool reportedFullPool_ = false;
  bool quiet_ = false;
};

}  // namespace tw
