#include "platform/audio/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace tw {

namespace {

using Wave = std::vector<float>;

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kSecondsPerSample = 1.0 / kRate;  // the loops below multiply: it is much faster
constexpr double kTwoPi = 2.0 * std::numbers::pi;

Wave Silence(double seconds) {
  return Wave(static_cast<size_t>(seconds * kRate + 0.5), 0.0f);
}

double TimeAt(size_t i) {
  return static_cast<double>(i) * kSecondsPerSample;
}

// One period of a tone with harmonics falling off as 1/k (buzzy, like a horn or a cheap radio),
// looked up rather than summed per sample: the radio tunes alone are half a million samples.
class BuzzTable {
 public:
  explicit BuzzTable(int harmonics) : table_(kSize + 1) {
    for (size_t i = 0; i <= kSize; ++i)
      for (int k = 1; k <= harmonics; ++k)
        table_[i] += std::sin(kTwoPi * k * static_cast<double>(i) / kSize) / k;
  }
  // The tone after `cycles` periods.
  double operator()(double cycles) const {
    double at = (cycles - std::floor(cycles)) * kSize;
    size_t i = static_cast<size_t>(at);
    return table_[i] + (at - i) * (table_[i + 1] - table_[i]);
  }

 private:
  static constexpr size_t kSize = 4096;
  std::vector<double> table_;
};

// exp(-t / tau) sample by sample, by one multiplication each.
class Decay {
 public:
  explicit Decay(double tau) : step_(std::exp(-1.0 / (tau * kRate))) {}
  double Next() {
    double v = value_;
    value_ *= step_;
    return v;
  }

 private:
  double step_;
  double value_ = 1.0;
};

// Scales the wave so its loudest sample is `peak` of full scale; the mixer adds sources, so
// every clip stays well below full scale to leave headroom.
void Normalise(Wave& w, float peak) {
  float loudest = 0.0f;
  for (float s : w) loudest = std::max(loudest, std::abs(s));
  if (loudest > 0.0f)
    for (float& s : w) s *= peak / loudest;
}

// Ramps the last `seconds` down to silence so the clip ends without a pop.
void FadeOut(Wave& w, double seconds) {
  size_t n = std::min(w.size(), static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < n; ++i) w[w.size() - 1 - i] *= static_cast<float>(i) / n;
}

// Noise from a fixed seed: the same clip on every run, so tests can compare samples.
class Noise {
 public:
  explicit Noise(unsigned seed) : rng_(seed) {}
  float operator()() { return dist_(rng_); }

 private:
  std::minstd_rand rng_;
  std::uniform_real_distribution<float> dist_{-1.0f, 1.0f};
};

Wave Click() {
  Wave w = Silence(0.012);
  Noise noise(11);
  for (size_t i = 0; i < w.size(); ++i) {
    double t = TimeAt(i);
    w[i] = static_cast<float>(std::exp(-t / 0.0018) *
                              (0.75 * std::sin(kTwoPi * 2600.0 * t) + 0.25 * noise()));
  }
  Normalise(w, 0.45f);
  FadeOut(w, 0.002);
  return w;
}

// The relay of an indicator: two short resonances, drier than the click.
Wave Tick() {
  Wave w = Silence(0.03);
  for (size_t i = 0; i < w.size(); ++i) {
    double t = TimeAt(i);
    w[i] = static_cast<float>(std::exp(-t / 0.003) * std::sin(kTwoPi * 1800.0 * t) +
                              0.5 * std::exp(-t / 0.0015) * std::sin(kTwoPi * 4200.0 * t));
  }
  Normalise(w, 0.4f);
  FadeOut(w, 0.005);
  return w;
}

// One second of a two-tone horn. Both tones are whole hertz, so a second holds whole periods of
// each and the clip loops without a seam while the button is held.
Wave Horn() {
  Wave w = Silence(1.0);
  const BuzzTable buzz(6);
  for (size_t i = 0; i < w.size(); ++i) {
    double t = TimeAt(i);
    w[i] = static_cast<float>(buzz(370.0 * t) + buzz(466.0 * t));
  }
  Normalise(w, 0.4f);
  return w;
}

// A crowd's murmur (low-passed noise) under a few voices whose pitch rises as they cheer.
Wave Cheer() {
  const double length = 1.6;
  Wave w = Silence(length);
  Noise noise(23);
  const BuzzTable sine(1);
  struct Voice {
    double pitch, start, vibrato, cycles;
  };
  Voice voices[] = {
      {420, 0.05, 5.5, 0}, {510, 0.12, 6.3, 0}, {350, 0.2, 4.8, 0}, {610, 0.08, 7.1, 0}};
  float murmur = 0.0f;
  for (size_t i = 0; i < w.size(); ++i) {
    double t = TimeAt(i);
    double swell = std::min(1.0, t * (1 / 0.15)) * std::min(1.0, (length - t) * (1 / 0.6));
    murmur += 0.08f * (noise() - murmur);
    double v = 0.6 * murmur;
    for (Voice& voice : voices) {
      if (t < voice.start) continue;
      double age = t - voice.start;
      double pitch =
          voice.pitch * (1.0 + 0.15 * std::min(age, 0.3)) + 12.0 * sine(voice.vibrato * age);
      voice.cycles += pitch * kSecondsPerSample;
      v += 0.25 * sine(voice.cycles) * std::min(1.0, age * (1 / 0.05));
    }
    w[i] = static_cast<float>(v * swell);
  }
  Normalise(w, 0.45f);
  FadeOut(w, 0.05);
  return w;
}

// A thump, breaking metal and a dull rumble that dies away.
Wave Crash() {
  Wave w = Silence(1.4);
  Noise noise(37);
  const BuzzTable sine(1);
  const double partials[] = {1230.0, 1870.0, 2710.0};
  Decay dulling(0.2), fading(0.35), thump(0.15), ringing(0.25);
  float rumble = 0.0f;
  for (size_t i = 0; i < w.size(); ++i) {
    double t = TimeAt(i);
    rumble += static_cast<float>(0.6 * dulling.Next() + 0.05) * (noise() - rumble);
    double v = fading.Next() * rumble + 0.8 * thump.Next() * sine(55.0 * t);
    const double ring = 0.12 * ringing.Next();
    for (double p : partials) v += ring * sine(p * t);
    w[i] = static_cast<float>(v);
  }
  Normalise(w, 0.5f);
  FadeOut(w, 0.05);
  return w;
}

// Radio tunes: a melody over a bass line. Notes are semitones from A4; every note fades out
// before the next, so a tune ends at silence and loops cleanly.
constexpr int kRest = 100;

struct Note {
  int semitone;
  double beats;
};

struct Tune {
  double bpm;
  std::vector<Note> melody;
  std::vector<Note> bass;  // the same number of beats as the melody
};

double Frequency(int semitone) {
  return 440.0 * std::pow(2.0, semitone / 12.0);
}

void AddLine(Wave& w, const std::vector<Note>& line, double bpm, double gain, int harmonics) {
  const BuzzTable buzz(harmonics);
  const double beat = 60.0 / bpm;
  double start = 0.0;
  for (const Note& note : line) {
    const double length = note.beats * beat;
    if (note.semitone != kRest) {
      const double f = Frequency(note.semitone);
      const size_t first = static_cast<size_t>(start * kRate);
      const size_t last = std::min(w.size(), static_cast<size_t>((start + length) * kRate));
      Decay pluck(0.08);
      for (size_t i = first; i < last; ++i) {
        double t = TimeAt(i) - start;
        double envelope = std::min(1.0, t * (1 / 0.005)) * (0.6 + 0.4 * pluck.Next()) *
                          std::clamp((length - t) * (1 / 0.03), 0.0, 1.0);
        w[i] += static_cast<float>(gain * envelope * buzz(f * t));
      }
    }
    start += length;
  }
}

double Beats(const std::vector<Note>& line) {
  double beats = 0.0;
  for (const Note& n : line) beats += n.beats;
  return beats;
}

Wave Play(const Tune& tune) {
  Wave w = Silence(Beats(tune.melody) * 60.0 / tune.bpm);
  AddLine(w, tune.melody, tune.bpm, 1.0, 3);
  AddLine(w, tune.bass, tune.bpm, 0.8, 2);
  Normalise(w, 0.35f);
  return w;
}

// A bright tune in C major.
const Tune kRadio1 = {
    132,
    {{3, 0.5},
     {7, 0.5},
     {10, 0.5},
     {7, 0.5},
     {8, 0.5},
     {12, 0.5},
     {10, 1},
     {5, 0.5},
     {8, 0.5},
     {7, 0.5},
     {5, 0.5},
     {3, 1},
     {kRest, 0.5},
     {-2, 0.5}},
    {{-21, 2}, {-16, 2}, {-19, 2}, {-14, 2}},
};

// A slow one in A minor.
const Tune kRadio2 = {
    96,
    {{0, 1}, {3, 0.5}, {7, 0.5}, {5, 1}, {3, 1}, {2, 1.5}, {-2, 0.5}, {0, 2}},
    {{-24, 2}, {-19, 2}, {-17, 2}, {-24, 2}},
};

// A bouncy one in G.
const Tune kRadio3 = {
    150,
    {{-2, 0.5},
     {2, 0.5},
     {5, 0.5},
     {2, 0.5},
     {7, 0.5},
     {5, 0.5},
     {2, 1},
     {0, 0.5},
     {3, 0.5},
     {7, 0.5},
     {3, 0.5},
     {5, 0.5},
     {2, 0.5},
     {-2, 1}},
    {{-26, 1}, {-19, 1}, {-26, 1}, {-19, 1}, {-24, 1}, {-17, 1}, {-21, 1}, {-14, 1}},
};

std::vector<int16_t> ToSamples(const Wave& wave) {
  std::vector<int16_t> samples;
  samples.reserve(wave.size());
  for (float s : wave)
    samples.push_back(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)));
  return samples;
}

// A maker of samples from a maker of a wave.
template <Wave (*make)()>
std::vector<int16_t> Made() {
  return ToSamples(make());
}

Wave Radio1() {
  return Play(kRadio1);
}
Wave Radio2() {
  return Play(kRadio2);
}
Wave Radio3() {
  return Play(kRadio3);
}

}  // namespace

const std::vector<ClipRecipe>& GameClipRecipes() {
  static const std::vector<ClipRecipe> recipes = {
      {"click", Made<Click>},   {"tick", Made<Tick>},     {"horn", Made<Horn>},
      {"cheer", Made<Cheer>},   {"crash", Made<Crash>},   {"radio1", Made<Radio1>},
      {"radio2", Made<Radio2>}, {"radio3", Made<Radio3>},
  };
  return recipes;
}

}  // namespace tw
