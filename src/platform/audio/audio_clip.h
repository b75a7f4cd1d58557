#pragma once
// A sound the game can play: mono 16-bit samples at a fixed rate, made by code the first time
// they are asked for and then kept. The first time one is played the audio device hands it to
// SDL_mixer as it is (a WAV in memory), and SDL_mixer converts it to whatever format the sound
// card wants.

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tw {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  using Maker = std::vector<int16_t> (*)();

  AudioClip(std::string clipName, Maker make) : name(std::move(clipName)), make_(make) {}
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string name;

  // Made on the first call, from any thread; a caller that comes while they are being made waits.
  const std::vector<int16_t>& Samples() const {
    std::call_once(made_, [this] { samples_ = make_(); });
    return samples_;
  }
  double Seconds() const { return static_cast<double>(Samples().size()) / kSampleRate; }

 private:
  Maker make_;
  mutable std::once_flag made_;
  mutable std::vector<int16_t> samples_;
};

}  // namespace tw
