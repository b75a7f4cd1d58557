#pragma once
// A sound the game can play: mono 16-bit samples at a fixed rate. Clips are plain data; the first
// time one is played the audio device hands it to SDL_mixer as it is (a WAV in memory), and
// SDL_mixer converts it to whatever format the sound card wants.

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

struct AudioClip {
  static constexpr int kSampleRate = 44100;

  std::string name;
  std::vector<int16_t> samples;

  double Seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

}  // namespace tw
