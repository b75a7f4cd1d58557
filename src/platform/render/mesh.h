#pragma once
// A flat-coloured primitive generated in code. Scene data composes aircraft, runways, buildings,
// poles and rings from these; the object's transform places, turns and scales it.
//
// `size` is the primitive's extent along its local axes before the object's scale:
//   box       x by y by z, centred
//   cylinder  diameter x (and z) by height y, axis along y, centred
//   cone      base diameter x (and z), height y, apex up, centred
//   sphere    diameters x, y, z
//   torus     a ring facing z: outer diameters x and y, depth z; `thickness` is the tube's
//             width as a fraction of the outer diameter
//   plane     x by z, facing +y
//   quad      x by y, facing -z and +z

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/core/type_registry.h"

namespace tw {

enum class Shape { Box, Cylinder, Cone, Sphere, Torus, Plane, Quad };
constexpr int kShapeCount = 7;

// False for a name that is not a shape.
bool ParseShape(const std::string& name, Shape& out);

class Mesh : public Component {
 public:
  static void Declare(TypeBuilder<Mesh>& t);
  std::string shape = "box";
  glm::vec3 size{1.0f};
  glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
  float thickness = 0.1f;  // torus only
  // The grain drawn on it: "plain", "asphalt" (mottled), or "facade" (windows on its walls).
  std::string surface = "plain";

  Shape GetShape() const;   // a box for a name that is no shape
  int SurfaceKind() const;  // 0 plain, 1 asphalt, 2 facade; plain for an unknown name
  // The box the mesh fills in the world: its centre, and its half axes, one a column.
  void WorldBox(glm::vec3& centre, glm::mat3& halfAxes) const;

 private:
  void OnCreate() override;  // reports a bad shape name once
};

}  // namespace tw
