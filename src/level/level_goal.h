#pragma once
// Where the player has to go next in the level being flown: the current checkpoint (the first
// remaining child of the level's CheckPoints), then a take-off marker if the level has one, then
// the area to stop in.

#include <string_view>

namespace tw {
class Engine;
class GameObject;
}  // namespace tw

// The level being flown: the active child of the active level container under "Levels".
tw::GameObject* FindActiveLevel(const tw::Engine& engine);

struct LevelGoal {
  const tw::GameObject* object = nullptr;  // null: nothing left to do
  bool land = false;                       // an area to stop in, not a marker to pass
};

LevelGoal FindNextGoal(const tw::GameObject& level);

// The level's place to stop in, whatever is left to do before it; null when it has none.
const tw::GameObject* FindLandingArea(const tw::GameObject& level);
