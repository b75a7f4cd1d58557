#pragma once
// The pace the director flies an aircraft at, worked out from the aircraft's own tuning, so that
// a slow trainer and a fast jet are each flown as their players fly them.

#include "autopilot/flight_director.h"

class AeroplaneController;
namespace tw {
class RigidBody;
}

// `gravity`: the world's pull, as a positive figure.
FlightPace PaceOf(const AeroplaneController& model, const tw::RigidBody& body, float gravity);
