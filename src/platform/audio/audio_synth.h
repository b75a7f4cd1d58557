#pragma once
// The game's sounds are made in code at start-up, so the repository carries no audio files.

#include <vector>

#include "platform/audio/audio_clip.h"

namespace tw {

// click, tick, horn, cheer, crash, radio1, radio2, radio3.
std::vector<AudioClip> SynthesiseGameClips();

}  // namespace tw
