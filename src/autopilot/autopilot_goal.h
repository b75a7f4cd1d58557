#pragma once
// Where the autopilot has to go next in the level being flown, as the flight director takes it.

#include "autopilot/flight_director.h"
#include "level/level_goal.h"

FlightGoal NextGoal(const tw::GameObject& level);
// The goal a found one sets: NextGoal in two steps, for a pilot that keeps it while it lasts.
FlightGoal GoalFor(const LevelGoal& goal);
