#include "controls/aeroplane_user_control_4axis.h"

#include "level/aeroplane_controller.h"

glm::mat4 AeroplaneUserControl4Axis::baseMatrix{1.0f};

void AeroplaneUserControl4Axis::Declare(tw::TypeBuilder<AeroplaneUserControl4Axis>& t) {
  t.Field("maxRollAngle", &AeroplaneUserControl4Axis::maxRollAngle)
      .Field("maxPitchAngle", &AeroplaneUserControl4Axis::maxPitchAngle)
      .Field("throtleInput", &AeroplaneUserControl4Axis::throtleInput)
      .Operation("AirBrake", &AeroplaneUserControl4Axis::AirBrake);
}

void AeroplaneUserControl4Axis::Calibrate(const glm::vec3&) {}
glm::vec3 AeroplaneUserControl4Axis::AdjustedAccelerometer(const glm::vec3& reading) {
  return reading;
}
void AeroplaneUserControl4Axis::OnCreate() {}
void AeroplaneUserControl4Axis::FixedUpdate() {}
