#pragma once
// The physics world's collision groups and masks: which colliders meet which, and what rays see.
// Only the physics sources include this.

#include <btBulletDynamicsCommon.h>

namespace tw {

using Filter = btBroadphaseProxy::CollisionFilterGroups;
inline constexpr int kAll = Filter::AllFilter;
inline constexpr int kStaticMask =
    kAll ^ Filter::StaticFilter ^ Filter::KinematicFilter ^ Filter::SensorTrigger;
inline constexpr int kTriggerMask = kAll ^ Filter::StaticFilter ^ Filter::SensorTrigger;
inline constexpr int kKinematicMask = kAll ^ Filter::StaticFilter;
inline constexpr int kRayMask = kAll ^ Filter::SensorTrigger;
// Ray casts query as a group of their own, so ray-only colliders can let every body through and
// still be seen by rays. Wheels cast as ordinary bodies and so roll over them.
inline constexpr int kRayGroup = 1 << 7;
inline constexpr int kRaysOnlyGroup = 1 << 6;
// Endless ground planes collide as static scenery. The tuned world leaves them out of the
// broadphase's ray queries and tests them on their own (bullet_tuning.cpp).
inline constexpr int kPlaneGroup = 1 << 8;

}  // namespace tw
