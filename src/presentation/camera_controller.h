#pragma once
// A vehicle's camera positions. The vehicle's direct child "campos" holds them; once asked,
// its first child turns about the vertical line through itself at 35 degrees per second of game
// time, so the cameras hanging under it circle the vehicle. A camera button cycles an index over
// the positions.
//
// A vehicle without "campos", a "campos" without children, or a camera button used before any
// vehicle was given are scene-data mistakes: each is reported in the log once and changes
// nothing.

#include "platform/core/type_registry.h"

class CameraController : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<CameraController>& t);

  static constexpr float kSpinDegreesPerSecond = 35.0f;

  void SetDefaultCam(tw::GameObject* obj);
  void RotateCam(tw::GameObject* obj);
  void cambtnpressed(tw::GameObject* obj);
  void cambtnUnpressed(tw::GameObject* obj);
  void CamBtnClick();

  void Update() override;

  // For tests and the play-script driver.
  tw::GameObject* CamPositions() const { return campositions.get(); }
  bool IsSpinning() const { return rotatecam; }
  int CamNum() const { return camnum; }

 private:
  void TakeCamPositions(tw::GameObject* vehicle);
  void ReportOnce(bool& reported, const std::string& what);

  tw::Ref<tw::GameObject> campositions;
  bool rotatecam = false;
  int camnum = 0;
  bool reportedMissingCamPos_ = false;
  bool reportedClickTooEarly_ = false;
  bool reportedNothingToSpin_ = false;
};
