#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine_host.h"
#include "platform/core/scene_loader.h"
#include "platform/platform_types.h"
#include "platform/ui/ui.h"
#include "test_support.h"

namespace {

using tw::AudioClip;
using tw::AudioDevice;
using tw::AudioSource;

const AudioClip* Clip(const char* name) {
  const AudioClip* clip = tw::FindClip(name);
  EXPECT_NE(clip, nullptr) << name;
  return clip;
}

// One live object with a source on it.
struct Speaker {
  Speaker() {
    tw::RegisterPlatformTypes();
    object = &engine.CreateObject("Speaker");
    source = &object->AddComponent<AudioSource>();
  }
  tw::EngineHost engine;
  tw::GameObject* object;
  AudioSource* source;
};

TEST(AudioSource, PlaysItsClipFromTheStartUntilItEndsUnlessItLoops) {
  Speaker s;
  s.source->SetClip(Clip("horn"));  // one second
  s.source->Play();
  RunSeconds(s.engine, 0.5);
  s.source->Play();  // from its start again
  RunSeconds(s.engine, 0.75);
  EXPECT_TRUE(s.source->IsPlaying());
  RunSeconds(s.engine, 0.5);
  EXPECT_FALSE(s.source->IsPlaying());

  s.source->loop = true;
  s.source->Play();
  RunSeconds(s.engine, 3);
  EXPECT_TRUE(s.source->IsPlaying());
  s.source->Stop();
  EXPECT_FALSE(s.source->IsPlaying());
  EXPECT_EQ(s.source->Clip(), Clip("horn"));
}

TEST(AudioSource, OneShotsOverlapTheClipAndLeaveItAssigned) {
  Speaker s;
  s.source->SetClip(Clip("horn"));
  s.source->loop = true;
  s.source->Play();
  s.source->PlayOneShot(Clip("click"));
  s.source->PlayOneShot(Clip("crash"));
  EXPECT_TRUE(s.source->IsPlaying());
  EXPECT_EQ(s.source->Clip(), Clip("horn"));
  EXPECT_EQ(s.source->SoundingOneShots(), (std::vector{Clip("click"), Clip("crash")}));

  RunSeconds(s.engine, 0.1);  // the click is over, the crash rings on
  EXPECT_EQ(s.source->SoundingOneShots(), (std::vector{Clip("crash")}));
  s.source->Stop();  // stops the horn only
  EXPECT_EQ(s.source->SoundingOneShots(), (std::vector{Clip("crash")}));
  EXPECT_EQ(s.source->OneShotsStarted(), 2);
}

TEST(AudioSource, ChangingTheClipStopsItReassigningTheSameDoesNot) {
  Speaker s;
  s.source->loop = true;
  s.source->SetClip(Clip("radio1"));
  s.source->Play();
  s.source->SetClip(Clip("radio1"));
  EXPECT_TRUE(s.source->IsPlaying());
  s.source->SetClip(Clip("radio2"));
  EXPECT_FALSE(s.source->IsPlaying());
  EXPECT_EQ(s.source->Clip(), Clip("radio2"));
}

TEST(AudioSource, FallsSilentWhenItsObjectGoesAndPlaysOnAwakeWhenItReturns) {
  Speaker s;
  s.source->SetClip(Clip("radio1"));
  s.source->loop = true;
  s.source->playOnAwake = true;
  s.source->Play();
  s.source->PlayOneShot(Clip("crash"));

  s.object->SetActive(false);
  EXPECT_FALSE(s.source->IsPlaying());
  EXPECT_TRUE(s.source->SoundingOneShots().empty());
  s.source->Play();  // a switched-off source stays silent
  s.source->PlayOneShot(Clip("click"));
  EXPECT_FALSE(s.source->IsPlaying());
  EXPECT_TRUE(s.source->SoundingOneShots().empty());

  s.object->SetActive(true);
  EXPECT_TRUE(s.source->IsPlaying());
}

TEST(AudioSource, PlayingWithoutAClipIsADataErrorNotACrash) {
  LogCapture log;
  Speaker s;
  s.source->Play();
  s.source->PlayOneShot(nullptr);
  EXPECT_FALSE(s.source->IsPlaying());
  EXPECT_TRUE(log.Contains("error: AudioSource on Speaker: its clip is not set"));
  EXPECT_TRUE(log.Contains("error: AudioSource on Speaker: a one-shot is not set"));
}

struct ClipFieldCase {
  const char* name;
  const char* value;
  const char* error;
};

class AudioClipField : public ::testing::TestWithParam<ClipFieldCase> {};

TEST_P(AudioClipField, BadValuesAreSceneDataErrorsNamingTheField) {
  tw::RegisterPlatformTypes();
  tw::EngineHost engine;
  std::string scene = std::string(R"({"objects": [{"name": "Speaker", "components": [
      {"type": "AudioSource", "clip": )") +
                      GetParam().value + "}]}]}";
  tw::LoadResult result =
      tw::StageScene(engine, nlohmann::json::parse(scene), "test.json", TILTWING_TEST_DATA);
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0],
            std::string("test.json: Speaker: AudioSource.clip: ") + GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AudioClipField,
    ::testing::Values(
        ClipFieldCase{"UnknownName", R"("hron")",
                      "unknown audio clip \"hron\" (clips: click, tick, horn, cheer, crash, "
                      "radio1, radio2, radio3)"},
        ClipFieldCase{"NotAName", "3", "expected an audio clip name, got number 3"}),
    [](const auto& info) { return std::string(info.param.name); });

// Naming a clip (scene data does, at load) makes nothing: its samples are made once, the first
// time they are asked for.
TEST(AudioClip, IsMadeOnceWhenFirstAskedFor) {
  static int made = 0;
  const AudioClip clip("beep", [] {
    ++made;
    return std::vector<int16_t>(441, 1000);
  });
  EXPECT_EQ(made, 0);
  EXPECT_DOUBLE_EQ(clip.Seconds(), 0.01);
  EXPECT_EQ(clip.Samples().size(), 441u);
  EXPECT_EQ(made, 1);
}

TEST(AudioClips, StayBelowFullScaleAndJoinWithoutAPop) {
  for (const AudioClip& clip : tw::AllClips()) {
    SCOPED_TRACE(clip.name);
    ASSERT_GT(clip.Seconds(), 0.005);
    int peak = 0, steepest = 0;
    for (size_t i = 0; i < clip.Samples().size(); ++i) {
      peak = std::max(peak, std::abs(clip.Samples()[i]));
      if (i > 0) steepest = std::max(steepest, std::abs(clip.Samples()[i] - clip.Samples()[i - 1]));
    }
    EXPECT_GT(peak, 32767 / 4);       // audible
    EXPECT_LT(peak, 32767 * 6 / 10);  // room to mix with others without clipping
    // The horn and the radio loop: the end runs into the start as smoothly as the clip runs on.
    // The others end in silence.
    const bool loops = clip.name == "horn" || clip.name.starts_with("radio");
    if (loops)
      EXPECT_LE(std::abs(clip.Samples().back() - clip.Samples().front()), steepest);
    else
      EXPECT_LT(std::abs(clip.Samples().back()), peak / 50);
  }
}

// Sets an environment variable for the life of the object.
struct ScopedEnv {
  ScopedEnv(const char* name, const std::string& value) : name(name) {
    if (const char* old = std::getenv(name)) previous = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (previous)
      setenv(name, previous->c_str(), 1);
    else
      unsetenv(name);
  }
  const char* name;
  std::optional<std::string> previous;
};

TEST(AudioDevice, TheDummyDriverOpensWithoutALogLine) {
  LogCapture log;
  AudioDevice device(std::vector<std::string>{"dummy"});
  ASSERT_TRUE(device.IsOpen());
  EXPECT_EQ(device.Driver(), "dummy");
  EXPECT_EQ(AudioDevice::Active(), &device);
  EXPECT_TRUE(log.lines.empty());
}

TEST(AudioDevice, FallsBackToTheDummyDriverWhenTheSoundCardFails) {
  LogCapture log;
  ScopedEnv broken("SDL_AUDIODRIVER", "no-such-card");
  AudioDevice device;
  ASSERT_TRUE(device.IsOpen());
  EXPECT_EQ(device.Driver(), "dummy");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("audio: no sound device ("), std::string::npos) << log.lines[0];
}

// With no sound card or without SDL2_mixer (loaded when a device opens, not linked) the game logs
// one error and runs silent, the sources keeping their state.
TEST(AudioDevice, WithoutSoundTheGameRunsSilent) {
  struct Case {
    std::string driver, mixer, error;
  };
  const Case cases[] = {
      {"no-such-card", tw::kMixerLibrary, "the game runs silent"},
      {"dummy", "libno-such-mixer.so.0", "audio: cannot load SDL2_mixer (libno-such-mixer.so.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver + " " + c.mixer);
    LogCapture log;
    {
      AudioDevice device(std::vector<std::string>{c.driver}, c.mixer);
      EXPECT_FALSE(device.IsOpen());
      EXPECT_EQ(AudioDevice::Active(), nullptr);
      Speaker s;
      s.source->SetClip(Clip("horn"));
      s.source->Play();
      s.source->PlayOneShot(Clip("click"));
      EXPECT_TRUE(s.source->IsPlaying());
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(c.error), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("the game runs silent"), std::string::npos) << log.lines[0];
  }
  // A device opened afterwards with the real library plays as ever.
  AudioDevice device(std::vector<std::string>{"dummy"});
  EXPECT_TRUE(device.IsOpen());
}

// The window opens the sound output after its first frame: a clip already playing by then (an
// engine's hum started as the level loads) starts on it; one that has ended or was stopped does
// not.
TEST(AudioDevice, SourcesPlayingBeforeItOpensStartOnIt) {
  Speaker hum, stopped;
  hum.source->SetClip(Clip("horn"));
  hum.source->loop = true;
  hum.source->Play();
  stopped.source->SetClip(Clip("horn"));
  stopped.source->Play();
  stopped.source->Stop();
  AudioDevice device(std::vector<std::string>{"dummy"});
  EXPECT_EQ(device.PlayingChannels(), 1);
  hum.source->Stop();
  EXPECT_EQ(device.PlayingChannels(), 0);
}

TEST(AudioDevice, OneShotsGetTheirOwnChannelsBesideTheSources) {
  AudioDevice device(std::vector<std::string>{"dummy"});
  Speaker s;
  s.source->SetClip(Clip("horn"));
  s.source->loop = true;
  s.source->Play();
  s.source->PlayOneShot(Clip("crash"));
  s.source->PlayOneShot(Clip("cheer"));
  EXPECT_EQ(device.PlayingChannels(), 3);
  s.source->Stop();
  EXPECT_EQ(device.PlayingChannels(), 2);  // the one-shots ring on
  s.object->SetActive(false);
  EXPECT_EQ(device.PlayingChannels(), 0);

  // More one-shots than channels: the oldest give way, nothing is refused or crashes.
  s.object->SetActive(true);
  for (int i = 0; i < AudioDevice::kOneShotChannels + 4; ++i) s.source->PlayOneShot(Clip("crash"));
  s.source->Play();
  EXPECT_EQ(device.PlayingChannels(), AudioDevice::kOneShotChannels + 1);
}

// SDL's disk driver writes what the mixer outputs, so the test can check that a click started
// while the horn sounds is added to it, sample for sample.
TEST(AudioDevice, AClickOverTheHornIsMixedIntoIt) {
  const std::string file =
      ::testing::TempDir() + "tiltwing_mix_" + std::to_string(getpid()) + ".raw";
  const AudioClip& horn = *Clip("horn");
  const AudioClip& click = *Clip("click");
  {
    ScopedEnv output("SDL_DISKAUDIOFILE", file);
    AudioDevice device(std::vector<std::string>{"disk"});
    ASSERT_TRUE(device.IsOpen());
    Speaker s;
    s.source->SetClip(&horn);
    s.source->loop = true;
    s.source->Play();
    SDL_Delay(80);
    s.source->PlayOneShot(&click);
    SDL_Delay(250);
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<int16_t> frames(bytes.size() / 4 * 2);  // 16-bit stereo
  std::memcpy(frames.data(), bytes.data(), frames.size() * 2);
  std::vector<int> left;
  for (size_t i = 0; i + 1 < frames.size(); i += 2) {
    ASSERT_EQ(frames[i], frames[i + 1]) << "frame " << i / 2;  // a mono clip on both sides
    left.push_back(frames[i]);
  }

  // Where `wave` (repeating if `loops`) starts in `signal`, looked for from `from` on.
  auto findStart = [](const std::vector<int>& signal, const std::vector<int16_t>& wave, size_t from,
                      size_t length) -> long {
    for (size_t at = from; at + length <= signal.size(); ++at) {
      bool match = true;
      for (size_t k = 0; k < length && match; ++k) match = signal[at + k] == wave[k % wave.size()];
      if (match) return static_cast<long>(at);
    }
    return -1;
  };
  const long hornAt = findStart(left, horn.Samples(), 0, 2000);
  ASSERT_GE(hornAt, 0) << "the horn is not in the output";

  std::vector<int> rest(left.size(), 0);  // the output with the horn taken out
  for (size_t i = hornAt; i < left.size(); ++i)
    rest[i] = left[i] - horn.Samples()[(i - hornAt) % horn.Samples().size()];
  const long clickAt = findStart(rest, click.Samples(), hornAt + 1, click.Samples().size());
  ASSERT_GT(clickAt, hornAt + 44100 / 50) << "the click is not mixed over the horn";
  // The last buffers may hold the device closing (the horn cut off), so stop short of them.
  const size_t clickEnd = clickAt + click.Samples().size();
  const size_t checkedEnd =
      std::min(clickEnd + 1000, rest.size() - std::min<size_t>(rest.size(), 4096));
  ASSERT_GT(checkedEnd, clickEnd) << "the recording stops too soon after the click";
  for (size_t i = clickEnd; i < checkedEnd; ++i)
    ASSERT_EQ(rest[i], 0) << "only the horn after the click, at " << i;
  std::remove(file.c_str());
}

}  // namespace
