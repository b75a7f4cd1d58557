#pragma once
// Widgets that show the world rather than a fixed place on the screen.
//
// WorldMarker: the layout centres it where the view camera sees `point`. A point outside the
// screen (or behind the camera) is held just inside the screen's edge on the side it lies, and the
// widget is then drawn as an arrow towards it; on screen it is drawn as a bracket of its size
// around the point. Its children (a distance label) move with it.
//
// Horizon: an artificial horizon in a round dial. `bank` turns the horizon line against the fixed
// aircraft symbol (positive: right wing down), `pitch` moves it down (positive: nose up).

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/type_registry.h"

namespace tw {

class WorldMarker : public Component {
 public:
  static void Declare(TypeBuilder<WorldMarker>& t);
  glm::vec3 point{0.0f};
  glm::vec4 color{1.0f, 0.85f, 0.1f, 1.0f};
  float edgeInset = 48.0f;  // reference units between an edge arrow and the screen's edge
};

class Horizon : public Component {
 public:
  static void Declare(TypeBuilder<Horizon>& t);
  float bank = 0.0f;         // degrees
  float pitch = 0.0f;        // degrees
  float pitchRange = 45.0f;  // degrees of pitch from the centre to the dial's rim
  glm::vec4 skyColor{0.25f, 0.55f, 0.9f, 0.9f};
  glm::vec4 groundColor{0.55f, 0.38f, 0.2f, 0.9f};
};

}  // namespace tw
