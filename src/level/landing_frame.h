#pragma once
// The level's next landing area as the cues on the way in see it: the aircraft the camera
// follows, whether a wheel of it is on the ground, and the area's own axes (across its width,
// along its length) with the aircraft's place measured on them.

#include <glm/vec3.hpp>
#include <optional>

namespace tw {
class Engine;
class FollowCamera;
class GameObject;
}  // namespace tw

// The body the camera's target rides on (the target may be a child of it); null without one.
const tw::GameObject* FollowedAircraft(const tw::FollowCamera* cam);
bool WheelDown(const tw::GameObject& aircraft);

struct LandingFrame {
  glm::vec3 centre{0.0f}, across{1.0f, 0.0f, 0.0f}, along{0.0f, 0.0f, 1.0f};
  float halfWidth = 0.0f, halfLength = 0.0f;

  float Side(const glm::vec3& p) const;   // from the centre line, signed
  float Ahead(const glm::vec3& p) const;  // from the middle along the length, signed
};

// The area to stop in when it is the goal now (every ring passed), and the game is not over.
std::optional<LandingFrame> NextLandingFrame(const tw::Engine& engine);
