#pragma once
// The game's sounds are made in code, so the repository carries no audio files. Each clip is made
// the first time its samples are asked for (see audio_clip.h).

#include <vector>

#include "platform/audio/audio_clip.h"

namespace tw {

struct ClipRecipe {
  const char* name;
  AudioClip::Maker make;
};

// click, tick, horn, cheer, crash, radio1, radio2, radio3, in that order.
const std::vector<ClipRecipe>& GameClipRecipes();

}  // namespace tw
