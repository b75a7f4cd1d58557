#pragma once
// The rigid-body world on Bullet. It steps once per physics step of the engine, after
// FixedUpdate, and then turns the step's contacts into trigger and collision reports queued for
// the behaviours (never called from inside Bullet).
//
// What goes into the world:
//   a running RigidBody         one body; the non-trigger colliders on its object and below it
//                               (down to the next RigidBody) are its shape, its WheelColliders
//                               its wheels
//   a running trigger Collider  its own volume; it follows its object each step if a body
//                               carries it, otherwise it stays where it was when enabled
//   any other running Collider  static scenery, placed where its object was when enabled
// Additions wait for the next step or ray cast; removals are immediate, and a removed object
// leaves its trigger contacts at once (the other side is told TriggerExit).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace tw {

class Collider;
class Engine;
class GameObject;
class RigidBody;
class WheelCollider;

struct RayHit {
  GameObject* object = nullptr;
  float distance = 0.0f;
  glm::vec3 point{0.0f};
};

// A ray as long as this reaches across any level; longer rays lose precision in Bullet.
inline constexpr float kUnlimitedRay = 100000.0f;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void Step(double dt);

  // First collider the ray meets within `maxDistance` (kUnlimitedRay for no limit). A ray never
  // reports a collider it starts inside, nor trigger volumes.
  // `ignore`, when given, is never reported: the caster's own body or collider, which a ray from
  // just ahead of it would otherwise be tested against at every cast.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RayHit& hit,
               const GameObject* ignore = nullptr);

  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& g);

  // Called by the physics components as they start and stop running.
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(RigidBody& b);
  void Remove(RigidBody& b);
  void WheelsChanged(WheelCollider& w);
  void KinematicChanged(RigidBody& b);
  void Teleport(RigidBody& b);  // the body jumps to its object's pose, keeping its velocity

  size_t ObjectCount() const;  // collision objects in the Bullet world
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw
