#pragma once
// The shuttle's bay stops. Holding all four markers of a bay (or touching a bay's "parking"
// block) fills the parking bar; a full bar holds the vehicle (controls off, body kinematic) while
// the bay's waiting passengers walk to the door and board, then lets it go. Traffic cars that
// drive into the vehicle's trigger volume wait there; a building hit ends in the crashed dialog.
//
// Each bay boards once: one boarding sequence starts passenger 0 at once and passengers 1 and 2 a
// second later, and hands the controls back 3.5 s after that. A bay that has boarded does not
// fill the bar again, so the vehicle can leave it.
//
// All of it counts physics steps (the bar fills 0.05 a step), not frames: the vehicle is held
// and let go at the same step at any frame rate, so a replayed shift boards where it did.

#include <utility>
#include <vector>

#include "platform/core/type_registry.h"

class CameraController;
class GameCompleteScript;
class SoundManager;

class checkparking : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<checkparking>& t);

  static bool parksucces;  // boarding in progress at a completed parking bay

  static constexpr float kFillPerStep = 0.05f;
  static constexpr int kSecondWaveSteps = 50;  // 1 s: passengers 1 and 2 after passenger 0
  static constexpr int kReleaseSteps = 175;    // 3.5 s after the second wave
  static constexpr int kPassengersPerBay = 3;

  tw::Ref<tw::GameObject> parkingbar;
  tw::Ref<tw::GameObject> controls;
  tw::Ref<SoundManager> sound;
  tw::Ref<GameCompleteScript> gamecond;
  tw::Ref<CameraController> campos;
  tw::Ref<tw::GameObject> heliSound;
  tw::Ref<tw::GameObject> SchoolLastParking;  // kept for the scene data; nothing uses it

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerStay(tw::GameObject& other) override;
  void OnTriggerEnter(tw::GameObject& other) override;
  void OnTriggerExit(tw::GameObject& other) override;
  void OnCollisionEnter(tw::GameObject& other) override;

  // For tests and the play-script driver.
  float BarFill() const;
  tw::GameObject* ParkingObject() const { return parkingobj.get(); }
  bool Boarding() const { return boarding_; }

 private:
  bool* MarkerFlag(const tw::GameObject& marker);
  bool Served(const tw::GameObject* bay) const;
  void SetBarFill(float fill);
  void FillBar();
  void HoldVehicle();
  void ReleaseVehicle();
  void StartBoarding();
  void characterDelay();  // one step of the boarding: the passengers' waves, then the release
  bool StartWalking(tw::GameObject& group, int index);

  bool park1 = false, park2 = false, park3 = false, park4 = false;
  bool parkingcomplete = false;
  tw::Ref<tw::GameObject> parkingobj;
  tw::Ref<tw::GameObject> passenger;
  bool done = false;
  bool passengerloaded = false;
  bool done1 = false;
  int count = 0;
  // Each car in the trigger volume and the speed its agent had when it came in.
  std::vector<std::pair<tw::Ref<tw::GameObject>, float>> traficspeed;
  std::vector<tw::Ref<tw::GameObject>> served_;  // bays that have boarded
  bool boarding_ = false;                        // the boarding sequence of a bay is running
  int boardingSteps_ = 0;                        // steps it has run
  bool reportedBar_ = false;
};
