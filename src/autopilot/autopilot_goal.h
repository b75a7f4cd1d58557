#pragma once
// Where the autopilot has to go next in the level being flown, as the flight director takes it.

#include "autopilot/flight_director.h"
#include "level/level_goal.h"

FlightGoal NextGoal(const tw::GameObject& level);
