/*
 * Plays clips through SDL2_mixer and keeps track of which owner uses which mixer channel. The low
 * channels each carry one owner's assigned clip and the rest form a group shared by one-shots;
 * channelOwners_ records the owner of each, so stopping by owner is a scan of that table.
 * Construction loads both libraries, tries the drivers in turn, and only once one has opened sets
 * up the channels and makes the device the active one. Until then open_ is not set, and the calls
 * that play or stop sounds return at once.
 */
#include "platform/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/os/backend/sdl_library.h"

namespace tw {

// SDL2_mixer's functions, looked up in its shared library when the first device opens (the
// library stays loaded: SDL's audio thread may still be in it). The header gives the types only.
struct MixerLibrary {
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_ReserveChannels) ReserveChannels = nullptr;
  decltype(&::Mix_GroupChannels) GroupChannels = nullptr;
  decltype(&::Mix_GroupAvailable) GroupAvailable = nullptr;
  decltype(&::Mix_GroupOldest) GroupOldest = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
};

namespace {

// The mixer from `name`, loaded once per process; null (and `error` says why) when the library
// or one of its functions is missing.
const MixerLibrary* LoadMixer(const std::string& name, std::string& error) {
  // Only complete tables are stored, so a failed load is tried again on the next call. Map nodes
  // don't move, so a returned pointer stays valid when another name is added.
  static std::map<std::string, MixerLibrary> loaded;
  if (auto found = loaded.find(name); found != loaded.end()) return &found->second;
  void* library = OpenSharedLibrary(name.c_str(), error);
  if (!library) return nullptr;
  MixerLibrary mix;
  SymbolFinder symbols(library, name.c_str(), error);
  symbols.Find(mix.OpenAudio, "Mix_OpenAudio");
  symbols.Find(mix.CloseAudio, "Mix_CloseAudio");
  symbols.Find(mix.AllocateChannels, "Mix_AllocateChannels");
  symbols.Find(mix.ReserveChannels, "Mix_ReserveChannels");
  symbols.Find(mix.GroupChannels, "Mix_GroupChannels");
  symbols.Find(mix.GroupAvailable, "Mix_GroupAvailable");
  symbols.Find(mix.GroupOldest, "Mix_GroupOldest");
  symbols.Find(mix.Playing, "Mix_Playing");
  symbols.Find(mix.LoadWAV_RW, "Mix_LoadWAV_RW");
  symbols.Find(mix.FreeChunk, "Mix_FreeChunk");
  symbols.Find(mix.Volume, "Mix_Volume");
  symbols.Find(mix.PlayChannelTimed, "Mix_PlayChannelTimed");
  symbols.Find(mix.HaltChannel, "Mix_HaltChannel");
  if (!symbols.Complete()) return nullptr;  // the library stays loaded, unused
  return &loaded.emplace(name, mix).first->second;
}

constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;  // about 23 ms: short enough for a button click to feel direct
constexpr int kOneShotGroup = 1;
// Channels 0 to kSourceChannels - 1 belong to sources; the one-shot group takes the rest, up to
// kAllChannels - 1.
constexpr int kAllChannels = AudioDevice::kSourceChannels + AudioDevice::kOneShotChannels;

// Set only after a driver has opened and its channels exist, so it stays null while the game runs
// silent.
AudioDevice* active = nullptr;

// The sound libraries under SDL (ALSA's) print their own errors to stderr while a device is
// tried; the game says in one line of its own what happened, so those go to /dev/null meanwhile.
class QuietStderr {
 public:
#if defined(__unix__)
  QuietStderr() {
    // Text already buffered must reach the real stderr before the descriptor is swapped. The swap
    // works on the descriptor itself, so it also covers C libraries that write to it directly.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    // Without a saved copy the constructor left stderr as it was, so there is nothing to restore.
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_ = -1;
#endif
};

// Clamps before scaling, because SDL_mixer takes a negative volume as a query and would leave the
// channel unchanged. With MIX_MAX_VOLUME at 128, 0.5 gives 64 and 1.7 gives 128.
int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The clip as a WAV file in memory, 16-bit mono PCM, for SDL_mixer to read like any WAV and to
// convert to the device's format itself. Only for as long as the mixer reads it.
std::vector<char> WavFile(const AudioClip& clip) {
  static_assert(std::endian::native == std::endian::little, "WAV data is little-endian");
  // Copied to the file byte for byte, so the order and size of the fields are the format; the size
  // assertion below catches any padding.
  struct Header {
    char riff[4] = {'R', 'I', 'F', 'F'};
    uint32_t riffBytes;
    char wave[4] = {'W', 'A', 'V', 'E'};
    char fmt[4] = {'f', 'm', 't', ' '};
    uint32_t fmtBytes = 16;
    uint16_t pcm = 1;
    uint16_t channels = 1;
    uint32_t frameRate = AudioClip::kSampleRate;
    uint32_t byteRate = AudioClip::kSampleRate * sizeof(int16_t);
    uint16_t frameBytes = sizeof(int16_t);
    uint16_t sampleBits = 16;
    char data[4] = {'d', 'a', 't', 'a'};
    uint32_t dataBytes;
  };
  static_assert(sizeof(Header) == 44);
  Header header;
  header.dataBytes = static_cast<uint32_t>(clip.Samples().size() * sizeof(int16_t));
  // The RIFF size leaves out its own tag and size field, 8 bytes in all. For 1000 samples
  // dataBytes is 2000, riffBytes is 2036 and the whole file is 2044 bytes.
  header.riffBytes = sizeof(Header) - 8 + header.dataBytes;
  std::vector<char> wav(sizeof(Header) + header.dataBytes);
  std::memcpy(wav.data(), &header, sizeof(Header));
  std::memcpy(wav.data() + sizeof(Header), clip.Samples().data(), header.dataBytes);
  return wav;
}

}  // namespace

// The empty name leaves the choice of driver to SDL; "dummy" is SDL's driver without sound output,
// which lets the mixer run on a machine with no sound card.
AudioDevice::AudioDevice() : AudioDevice(std::vector<std::string>{"", "dummy"}) {}

AudioDevice::AudioDevice(const std::vector<std::string>& drivers, const std::string& mixerLibrary) {
  TW_ASSERT(!active, "only one AudioDevice may be open at a time");
  std::string loadError;
  sdl_ = LoadSdl(loadError);
  if (!sdl_) {
    LogError("audio: cannot load SDL (" + loadError + "); the game runs silent");
    return;
  }
  mix_ = LoadMixer(mixerLibrary, loadError);
  if (!mix_) {
    LogError("audio: cannot load SDL2_mixer (" + loadError + "); the game runs silent");
    return;
  }
  // Keeps the reason the first driver failed, which is logged even when a later one opens.
  std::string firstError;
  {
    // Lives only for this block, so stderr is back before the outcome is logged.
    QuietStderr quiet;
    for (const std::string& driver : drivers) {
      std::string error;
      if (TryOpen(driver, error)) break;
      if (firstError.empty()) firstError = error;
    }
  }
  if (open_) {
    // The order matters: starting a clip indexes channelOwners_, which is sized in SetUpChannels.
    SetUpChannels();
    active = this;
    AudioSource::StartPlayingOn(*this);
    if (!firstError.empty())
      Log("audio: no sound device (" + firstError + "); using SDL's " + driver_ + " driver");
  } else {
    Log("audio: no audio output (" + firstError + "); the game runs silent");
  }
}

// Halts every channel before freeing the chunks they may be reading, then closes the mixer before
// the SDL subsystem under it. A device that never opened has nothing to undo here, as TryOpen
// reverses its own failed attempts.
AudioDevice::~AudioDevice() {
  if (!open_) return;
  active = nullptr;
  mix_->HaltChannel(-1);
  for (auto& [clip, chunk] : chunks_) mix_->FreeChunk(chunk);
  mix_->CloseAudio();
  sdl_->QuitSubSystem(SDL_INIT_AUDIO);
}

AudioDevice* AudioDevice::Active() {
  return active;
}

bool AudioDevice::TryOpen(const std::string& driver, std::string& error) {
  // An override, so a driver asked for here wins over an SDL_AUDIODRIVER that failed.
  if (driver.empty())
    sdl_->ResetHint(SDL_HINT_AUDIODRIVER);
  else
    sdl_->SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = sdl_->GetError();
    return false;
  }
  if (mix_->OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    error = sdl_->GetError();  // Mix_GetError is SDL_GetError
    // SDL counts subsystem starts. If this one were left running, the next attempt would only
    // raise the count and stay on the failed driver.
    sdl_->QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  open_ = true;
  const char* name = sdl_->GetCurrentAudioDriver();
  driver_ = name ? name : "";
  return true;
}

void AudioDevice::SetUpChannels() {
  mix_->AllocateChannels(kAllChannels);
  // Reserved channels are never picked for "any free channel", so sources keep theirs.
  mix_->ReserveChannels(kSourceChannels);
  // The group's last channel is inclusive, hence the - 1.
  mix_->GroupChannels(kSourceChannels, kAllChannels - 1, kOneShotGroup);
  channelOwners_.assign(kAllChannels, nullptr);
}

int AudioDevice::PlayingChannels() const {
  return open_ ? mix_->Playing(-1) : 0;
}

// Converts a clip on its first use and caches the chunk by the clip's address, until the device
// closes. A failure is not cached, so the next play tries, and logs, again.
Mix_Chunk* AudioDevice::ChunkFor(const AudioClip& clip) {
  auto found = chunks_.find(&clip);
  if (found != chunks_.end()) return found->second;
  // The RWops reads this buffer in place, so it must outlive the load call. The final 1 there
  // makes the mixer free the RWops; the chunk holds its own converted samples.
  const std::vector<char> wav = WavFile(clip);
  Mix_Chunk* chunk =
      mix_->LoadWAV_RW(sdl_->RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (!chunk) {
    LogError(std::string("audio: cannot load clip \"") + clip.name + "\": " + sdl_->GetError());
    return nullptr;
  }
  chunks_[&clip] = chunk;
  return chunk;
}

// Gives an owner the channel it already has, else the first unclaimed one, or -1 when none is
// left. The claim outlasts the clip and ends in Release, so playing again replaces the owner's
// previous clip. Only the source channels are searched, since the same owner may also appear among
// the one-shots.
int AudioDevice::SourceChannel(const void* owner) {
  auto owners = channelOwners_.begin();
  auto mine = std::find(owners, owners + kSourceChannels, owner);
  if (mine == owners + kSourceChannels) mine = std::find(owners, owners + kSourceChannels, nullptr);
  if (mine == owners + kSourceChannels) {
    if (!reportedFullPool_)
      LogError("audio: more than " + std::to_string(kSourceChannels) +
               " sources play at once; the newest stay silent");
    reportedFullPool_ = true;
    return -1;
  }
  *mine = owner;
  return static_cast<int>(mine - owners);
}

int AudioDevice::FreeOneShotChannel() const {
  // GroupAvailable gives -1 when the whole group is busy; the new one-shot then cuts off the one
  // that has played longest.
  int channel = mix_->GroupAvailable(kOneShotGroup);
  return channel >= 0 ? channel : mix_->GroupOldest(kOneShotGroup);
}

void AudioDevice::Play(const void* owner, const AudioClip& clip, float volume, bool loop) {
  if (!open_ || quiet_) return;
  Mix_Chunk* chunk = ChunkFor(clip);
  int channel = SourceChannel(owner);
  if (!chunk || channel < 0) return;
  // A channel keeps its last volume, so it is set before each start.
  mix_->Volume(channel, MixVolume(volume));
  // A loop count of -1 repeats until halted and 0 plays once; the last -1 sets no time limit.
  mix_->PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1);
}

void AudioDevice::Stop(const void* owner) {
  if (!open_) return;
  // Stops short of the one-shot channels, so the owner's one-shots ring on.
  for (int channel = 0; channel < kSourceChannels; ++channel)
    if (channelOwners_[channel] == owner) mix_->HaltChannel(channel);
}

void AudioDevice::PlayOneShot(const void* owner, const AudioClip& clip, float volume) {
  if (!open_ || quiet_) return;
  Mix_Chunk* chunk = ChunkFor(clip);
  int channel = FreeOneShotChannel();
  if (!chunk || channel < 0) return;
  // Replaces the channel's earlier owner, whose StopAll must no longer halt it.
  channelOwners_[channel] = owner;
  mix_->Volume(channel, MixVolume(volume));
  mix_->PlayChannelTimed(channel, chunk, 0, -1);
}

void AudioDevice::StopAll(const void* owner) {
  if (!open_) return;
  for (int channel = 0; channel < kAllChannels; ++channel)
    if (channelOwners_[channel] == owner) mix_->HaltChannel(channel);
}

void AudioDevice::Release(const void* owner) {
  if (!open_) return;
  // Must come before the entries are cleared, as StopAll finds the channels through them. Clearing
  // them frees the source channel and keeps a later owner at the same address from inheriting
  // these entries.
  StopAll(owner);
  std::replace(channelOwners_.begin(), channelOwners_.end(), owner,
               static_cast<const void*>(nullptr));
}

}  // namespace tw
