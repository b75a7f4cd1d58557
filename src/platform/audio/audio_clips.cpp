/*
 * Builds the clip list once from the game's recipes and lets scene data refer to clips by name.
 * Show writes a clip's name or null, and Read turns it back into a pointer into that list.
 */
#include "platform/audio/audio_clips.h"

#include <nlohmann/json.hpp>

#include "platform/audio/audio_synth.h"

namespace tw {

const std::deque<AudioClip>& AllClips() {
  // A deque builds each clip in place and never moves it, which AudioClip needs because it can be
  // neither copied nor moved.
  static const std::deque<AudioClip> clips = [] {
    std::deque<AudioClip> made;
    for (const ClipRecipe& recipe : GameClipRecipes()) made.emplace_back(recipe.name, recipe.make);
    return made;
  }();
  return clips;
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

nlohmann::json FieldTraits<const AudioClip*>::Show(const AudioClip* clip) {
  return clip ? nlohmann::json(clip->name) : nlohmann::json();
}

std::string FieldTraits<const AudioClip*>::Read(const nlohmann::json& v, const AudioClip*& out,
                                                LoadContext&) {
  // An empty result means success, so null is a valid "no clip". On an error `out` keeps its old
  // value.
  if (v.is_null()) {
    out = nullptr;
    return {};
  }
  if (!v.is_string()) return Expected("an audio clip name", v);
  const AudioClip* clip = FindClip(v.get<std::string>());
  if (!clip) return "unknown audio clip " + JsonText(v) + " (clips: " + ClipNames() + ")";
  out = clip;
  return {};
}

}  // namespace tw
