#pragma once
// Where a vehicle was through a flight, every tenth physics step: what its ghost flies by when the
// player races that flight again. Positions are kept to the centimetre, each as the move from the
// one before, and turns as three small numbers: about ten bytes for a fifth of a second.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

class GhostTrack {
 public:
  static constexpr int kEverySteps = 10;

  // Recording, one pose a call, every kEverySteps steps from step 1 on; room is made beforehand.
  void Reserve(long steps);
  void Add(const glm::vec3& position, const glm::quat& rotation);
  const std::string& Bytes() const { return bytes_; }

  // Reading a recorded one back: false for bytes that do not make a track.
  bool Load(const std::string& bytes);
  bool Empty() const { return positions_.empty(); }
  // The pose at `step` (counted from 1, fractions in between), held at the track's ends.
  void PoseAt(double step, glm::vec3& position, glm::quat& rotation) const;
  // Steps the track covers.
  double LastStep() const;

 private:
  std::string bytes_;
  glm::ivec3 last_{0};  // centimetres of the last pose written
  std::vector<glm::vec3> positions_;
  std::vector<glm::quat> rotations_;
};
