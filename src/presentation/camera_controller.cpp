/*
 * Keeps the camera positions of one vehicle, spins their first child and steps an index over the
 * children. SetDefaultCam and RotateCam both replace the positions, but only RotateCam turns the
 * spin on; it then stays on for vehicles given later. CamBtnClick changes the index and moves no
 * camera itself. Scene mistakes go through ReportOnce, with one flag for each kind.
 */
#include "presentation/camera_controller.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"

namespace {

constexpr const char* kCamPosName = "campos";

}  // namespace

void CameraController::Declare(tw::TypeBuilder<CameraController>& t) {
  t.Operation("SetDefaultCam", &CameraController::SetDefaultCam)
      .Operation("RotateCam", &CameraController::RotateCam)
      .Operation("cambtnpressed", &CameraController::cambtnpressed)
      .Operation("cambtnUnpressed", &CameraController::cambtnUnpressed)
      .Operation("CamBtnClick", &CameraController::CamBtnClick);
}

void CameraController::SetDefaultCam(tw::GameObject* obj) {
  TakeCamPositions(obj);
}

void CameraController::RotateCam(tw::GameObject* obj) {
  TakeCamPositions(obj);
  // Set even when no positions were found; Update then waits until a later call supplies them.
  rotatecam = true;
}

void CameraController::cambtnpressed(tw::GameObject* obj) {
  tw::ShowPressed(obj);
}

void CameraController::cambtnUnpressed(tw::GameObject* obj) {
  tw::ShowReleased(obj);
}

void CameraController::CamBtnClick() {
  if (!campositions) {
    // A vehicle without "campos" has been reported already; this would only repeat it.
    if (!reportedMissingCamPos_)
      ReportOnce(reportedClickTooEarly_,
                 "a camera button was clicked before a vehicle's camera positions were set");
    return;
  }
  // The cast to int matters for zero children: count - 1 is then -1 and the index stays 0. With
  // three children clicks give 1, 2, 0, and an index left over from a longer list falls back to 0.
  const int count = static_cast<int>(campositions->ChildCount());
  camnum = camnum < count - 1 ? camnum + 1 : 0;
}

void CameraController::Update() {
  // A missing "campos" was reported when it was asked for.
  if (!rotatecam || !campositions) return;
  tw::GameObject* pivot = campositions->Child(0);
  if (!pivot) {
    ReportOnce(reportedNothingToSpin_, "the camera positions to spin have no first child");
    return;
  }
  const float degrees = kSpinDegreesPerSecond * static_cast<float>(GetTime().delta);
  // About the world vertical, whatever the vehicle's own attitude; the pivot stays where it is.
  const glm::quat spin = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
  tw::Transform& t = pivot->GetTransform();
  // Multiplying from the left turns about the world's axis; from the right it would turn about the
  // pivot's own tilted one.
  t.SetRotation(spin * t.Rotation());
}

void CameraController::TakeCamPositions(tw::GameObject* vehicle) {
  // A failed lookup also drops the previous vehicle's positions, so their spin stops.
  campositions = vehicle ? vehicle->Find(kCamPosName) : nullptr;  // a direct child
  if (!campositions)
    ReportOnce(reportedMissingCamPos_,
               vehicle ? "\"" + vehicle->Path() + "\" has no child named \"campos\""
                       : std::string("no vehicle was given"));
}

void CameraController::ReportOnce(bool& reported, const std::string& what) {
  if (!reported)
    tw::LogErrorOnce(reported,
                     "data error: CameraController on \"" + Object().Path() + "\": " + what);
}
