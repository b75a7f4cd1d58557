#pragma once
// Unit-sized triangle meshes for the mesh shapes. Every face is flat: each triangle has its own
// three corners, all carrying the face's outward normal, so the renderer lights a face once.
// Triangles wind clockwise seen from outside (counter-clockwise in a right-handed reading).

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/mesh.h"

namespace tw {

struct MeshData {
  std::vector<glm::vec3> positions;  // three per triangle
  std::vector<glm::vec3> normals;    // one per position
};

// Fits a 1 x 1 x 1 box centred on the origin (the torus: 1 x 1 x thickness), so that a Mesh's
// size is a plain scale. Round shapes use few segments: the game's look is low-poly.
MeshData MakePrimitive(Shape shape, float torusThickness);

// How a Mesh's size becomes the scale of the unit primitive.
glm::vec3 PrimitiveScale(Shape shape, const glm::vec3& size, float torusThickness);

}  // namespace tw
