#pragma once
// Widgets that show the world rather than a fixed place on the screen.
//
// WorldMarker: the layout centres it where the view camera sees `point`. On screen it is drawn as
// a bracket round the point: of its own size, or, with a `shape`, round the box the shape fills
// on the screen (never smaller than `minFrame`). A point outside the screen (or behind the camera)
// is shown by an arrow towards it, held on the line from the screen's centre towards the point as
// far out as the marker and its children (a distance label) fit: inside the screen's edge and
// clear of every widget drawn before it (the HUD's panels), so it runs along the edge of the
// picture those leave free. With `turn` set the arrow stands at the left or right of that free
// picture, pointing the way to turn, wherever the point is. Its children move with it.
//
// Horizon: an artificial horizon in a round dial. `bank` turns the horizon line against the fixed
// aircraft symbol (positive: right wing down), `pitch` moves it down (positive: nose up).

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/type_registry.h"

namespace tw {

class WorldMarker : public Component {
 public:
  static void Declare(TypeBuilder<WorldMarker>& t);
  glm::vec3 point{0.0f};
  // The marked thing's own shape: the half axes of a box round `point`, world units, one a
  // column. All zero: a point, bracketed at the widget's own size.
  glm::mat3 shape{0.0f};
  int turn = 0;  // -1 turn left, 1 turn right: the point lies behind
  glm::vec4 color{1.0f, 0.85f, 0.1f, 1.0f};
  float edgeInset = 48.0f;  // reference units between an edge arrow and the screen's edge
  float minFrame = 40.0f;   // reference units: the smallest side of a bracket round a shape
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
