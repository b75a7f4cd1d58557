#pragma once
// The game's clips by name, and how scene data names them: a field of type `const AudioClip*`
// reads a clip name ("click", "horn", "radio1", ...) or null for none.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/field_traits.h"

namespace tw {

// Every clip the game ships, kept for the whole process, so clip pointers held by components
// never dangle. They are synthesised once, on a worker thread that PrepareClips starts early (the
// audio device does) so the work overlaps start-up; the first lookup waits for it.
void PrepareClips();
const std::vector<AudioClip>& AllClips();
const AudioClip* FindClip(std::string_view name);
std::string ClipNames();  // "click, tick, ...", for error messages

template <>
struct FieldTraits<const AudioClip*> {
  static std::string Name() { return "audio clip"; }
  static std::string Read(const nlohmann::json& v, const AudioClip*& out, LoadContext& ctx);
};

}  // namespace tw
