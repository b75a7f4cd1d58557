#pragma once
// Where the autopilot has to go next in the level being flown: the current checkpoint (the
// first remaining child of the level's CheckPoints), then a take-off marker if the level has
// one, then the area to stop in.

#include "autopilot/flight_director.h"

namespace tw {
class Engine;
class GameObject;
}  // namespace tw

// The level being flown: the active child of the active level container under "Levels".
tw::GameObject* FindActiveLevel(const tw::Engine& engine);

FlightGoal NextGoal(const tw::GameObject& level);
// The same in two steps: the object to fly to or land in (or none), and the goal it sets.
tw::GameObject* NextGoalObject(const tw::GameObject& level);
FlightGoal GoalAt(const tw::GameObject* object);
