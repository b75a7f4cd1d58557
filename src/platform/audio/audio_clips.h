#pragma once
// The game's clips by name, and how scene data names them: a field of type `const AudioClip*`
// reads a clip name ("click", "horn", "radio1", ...) or null for none.

#include <deque>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/field_traits.h"

namespace tw {

// Every clip the game ships, kept for the whole process, so clip pointers held by components
// never dangle. Looking clips up makes no sound: each clip's samples are made the first time they
// are asked for, when it is first played (a flight plays few of them; the longest, a radio tune,
// takes a few milliseconds to make).
const std::deque<AudioClip>& AllClips();
const AudioClip* FindClip(std::string_view name);
std::string ClipNames();  // "click, tick, ...", for error messages

template <>
struct FieldTraits<const AudioClip*> {
  static std::string Name() { return "audio clip"; }
  static std::string Read(const nlohmann::json& v, const AudioClip*& out, LoadContext& ctx);
  static nlohmann::json Show(const AudioClip* clip);
};

}  // namespace tw
