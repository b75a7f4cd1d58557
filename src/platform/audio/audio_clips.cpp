#include "platform/audio/audio_clips.h"

#include <future>

#include "platform/audio/audio_synth.h"

namespace tw {

namespace {

const std::shared_future<std::vector<AudioClip>>& Synthesis() {
  static const std::shared_future<std::vector<AudioClip>> clips =
      std::async(std::launch::async, SynthesiseGameClips).share();
  return clips;
}

}  // namespace

void PrepareClips() {
  Synthesis();
}

const std::vector<AudioClip>& AllClips() {
  return Synthesis().get();
}

const AudioClip* FindClip(std::string_view name) {
  for (const AudioClip& clip : AllClips())
    if (clip.name == name) return &clip;
  return nullptr;
}

std::string ClipNames() {
  std::string names;
  for (const AudioClip& clip : AllClips()) names += (names.empty() ? "" : ", ") + clip.name;
  return names;
}

std::string FieldTraits<const AudioClip*>::Read(const nlohmann::json& v, const AudioClip*& out,
                                                LoadContext&) {
  if (v.is_null()) {
    out = nullptr;
    return {};
  }
  if (!v.is_string()) return Expected("an audio clip name", v);
  const AudioClip* clip = FindClip(v.get<std::string>());
  if (!clip) return "unknown audio clip " + v.dump() + " (clips: " + ClipNames() + ")";
  out = clip;
  return {};
}

}  // namespace tw
