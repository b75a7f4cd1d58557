/*
 * Turns the shape and surface names of scene data into the values drawing code works with, and
 * measures the mesh's box in the world. The lookups fall back silently on each call. OnCreate runs
 * them again to log a bad name.
 */
#include "platform/render/mesh.h"

#include <array>
#include <glm/mat4x4.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace tw {

namespace {

// In the order of enum Shape, because ParseShape casts the index: "torus" at 4 becomes
// Shape::Torus.
constexpr std::array<const char*, kShapeCount> kShapeNames = {"box",   "cylinder", "cone", "sphere",
                                                              "torus", "plane",    "quad"};

}  // namespace

bool ParseShape(const std::string& name, Shape& out) {
  for (size_t i = 0; i < kShapeNames.size(); ++i)
    if (name == kShapeNames[i]) {
      out = static_cast<Shape>(i);
      return true;
    }
  return false;
}

void Mesh::Declare(TypeBuilder<Mesh>& t) {
  t.Field("shape", &Mesh::shape)
      .Field("size", &Mesh::size, {0.0f, 1e5f})
      .Field("color", &Mesh::color)
      .Field("thickness", &Mesh::thickness, {0.001f, 1.0f})
      .Field("surface", &Mesh::surface);
}

Shape Mesh::GetShape() const {
  // ParseShape leaves its output untouched on failure, so this initial value is the fallback.
  Shape parsed = Shape::Box;
  ParseShape(shape, parsed);
  return parsed;
}

namespace {
// The index is the kind returned, and SurfaceKind's loop bound must match the length.
const char* const kSurfaces[] = {"plain", "asphalt", "facade"};
}

int Mesh::SurfaceKind() const {
  for (int i = 0; i < 3; ++i)
    if (surface == kSurfaces[i]) return i;
  return 0;
}

void Mesh::WorldBox(glm::vec3& centre, glm::mat3& halfAxes) const {
  // Every shape is centred in the box of its size (primitives.h).
  const glm::mat4 toWorld = GetTransform().LocalToWorld();
  // Column 3 is the translation; columns 0 to 2 carry the object's rotation and scale. A size.x of
  // 10 at scale 2 gives a half axis 10 long.
  centre = glm::vec3(toWorld[3]);
  for (int axis = 0; axis < 3; ++axis)
    halfAxes[axis] = glm::vec3(toWorld[axis]) * (0.5f * size[axis]);
}

void Mesh::OnCreate() {
  if (SurfaceKind() == 0 && surface != "plain")
    LogError(Object().Path() + ": Mesh.surface \"" + surface +
             "\" is not one of plain, asphalt, facade; drawn plain");
  Shape parsed;
  if (!ParseShape(shape, parsed))
    LogError(Object().Path() + ": Mesh.shape \"" + shape +
             "\" is not one of box, cylinder, cone, sphere, torus, plane, quad; drawn as a box");
}

}  // namespace tw
