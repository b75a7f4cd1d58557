/*
 * Each frame reads the drop-off point afresh, turns the passenger toward it and moves one step, so
 * a moved point is followed.
 */
#include "traffic/passenger_drop_movement.h"

#include "platform/core/log.h"
#include "traffic/character_movement.h"

void PassengerDropMovement::Declare(tw::TypeBuilder<PassengerDropMovement>& t) {
  t.Field("lastparking", &PassengerDropMovement::lastparking);
}

void PassengerDropMovement::Update() {
  tw::GameObject* point = lastparking ? lastparking->Child(2) : nullptr;
  if (!point) {
    tw::LogErrorOnce(reportedNoPoint_, "data error: " + Object().Path() +
                                           ": PassengerDropMovement.lastparking has no child 2 "
                                           "to walk to");
    return;
  }
  tw::Transform& t = GetTransform();
  const glm::vec3 target = point->GetTransform().Position();
  glm::quat facing;
  // The rotation is written only when LookRotation reports success; otherwise facing holds no
  // usable value and the passenger keeps its heading.
  if (tw::LookRotation(target - t.Position(), glm::vec3(0, 1, 0), facing)) t.SetRotation(facing);
  t.SetPosition(MoveTowards(t.Position(), target, kStepPerFrame));
}
