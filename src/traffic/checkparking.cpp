/*
 * Turns a vehicle standing in a bay into a boarding. The trigger and collision handlers note which
 * bay is touched, and FixedUpdate acts on it in a set order: arm the bar, fill it, then hold the
 * vehicle and step the boarding, or let it go. The static parksucces links the two halves: a full
 * bar sets it, the end of the boarding clears it, and the physics step after that hands the
 * controls back. The trigger handlers also stop traffic cars at the vehicle and give them their
 * speed back as they leave.
 */
#include "traffic/checkparking.h"

#include <algorithm>

#include "level/game_complete_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/nav_agent.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/traffic_mover.h"
#include "platform/render/animator.h"
#include "platform/ui/ui.h"
#include "presentation/camera_controller.h"
#include "presentation/sound_manager.h"
#include "traffic/character_movement.h"

using tw::GameObject;

bool checkparking::parksucces = false;

namespace {

constexpr const char* kTraffic = "trafic";

void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void checkparking::Declare(tw::TypeBuilder<checkparking>& t) {
  t.Field("parkingbar", &checkparking::parkingbar)
      .Field("controls", &checkparking::controls)
      .Field("sound", &checkparking::sound)
      .Field("gamecond", &checkparking::gamecond)
      .Field("campos", &checkparking::campos)
      .Field("heliSound", &checkparking::heliSound)
      .Field("SchoolLastParking", &checkparking::SchoolLastParking);
}

void checkparking::Start() {
  passengerloaded = false;
  // Static, so it outlives this object: left true by an earlier run, it would hold the vehicle
  // from the first step.
  parksucces = false;
}

void checkparking::FixedUpdate() {
  // done keeps a bay from arming the bar twice in one stay. Served covers the time after boarding,
  // when the markers are still touched and done is false again.
  if (park1 && park2 && park3 && park4 && !done && !Served(parkingobj.get())) {
    parkingcomplete = true;
    done = true;
  }
  if (parkingcomplete) FillBar();
  if (parksucces) {
    HoldVehicle();
    characterDelay();
  } else if (done1) {
    // Cleared first so the release runs once; repeated every step it would keep zeroing the
    // velocity and pin the vehicle.
    done1 = false;
    ReleaseVehicle();
  }
}

// Adds one step of fill, or completes the stop on the step that finds the bar already full. From
// empty that is about 20 steps of 0.05 and then one more.
void checkparking::FillBar() {
  const float fill = BarFill();
  if (fill < 1.0f) {
    SetBarFill(fill + kFillPerStep);
    return;
  }
  // OnTriggerStay sets these again while the vehicle stands on the markers, so clearing them does
  // not by itself prevent a second fill.
  park1 = park2 = park3 = park4 = false;
  parkingcomplete = false;
  SetBarFill(0.0f);
  if (campos) campos->SetDefaultCam(&Object());
  parksucces = true;
  done1 = true;
}

// Runs on every step of the boarding, so all of it must bear repeating; boarding_ limits the start
// of the sequence to the first step.
void checkparking::HoldVehicle() {
  if (!boarding_) StartBoarding();
  if (parkingobj) {
    SetActive(parkingobj->Child(0), false);
    SetActive(parkingobj->Child(1), false);
  }
  SetActive(controls.get(), false);
  if (auto* body = Object().GetComponent<tw::RigidBody>()) body->SetKinematic(true);
  // Rearms the markers for the next bay; this one is in served_ by now.
  done = false;
}

void checkparking::ReleaseVehicle() {
  SetActive(controls.get(), true);
  if (auto* body = Object().GetComponent<tw::RigidBody>()) {
    body->SetKinematic(false);
    // It stood for the boarding: it must not roll off with the speed it came in at.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
}

void checkparking::StartBoarding() {
  boarding_ = true;
  boardingSteps_ = 0;
  // Recorded before the passengers are looked up, so a bay with nobody waiting counts as served
  // too and cannot hold the vehicle again.
  if (parkingobj) served_.push_back(parkingobj);
  passenger = parkingobj ? parkingobj->Find("passenger") : nullptr;
  if (!passenger)
    tw::LogError("data error: " + (parkingobj ? parkingobj->Path() : std::string("a parking bay")) +
                 ": no child \"passenger\" with the waiting passengers; nobody boards here");
  else
    StartWalking(*passenger, 0);
}

// The counter goes up before it is compared, so the first call is step 1. With passengers, the
// second wave starts at step 50 and the boarding ends at step 50 + 175 = 225; with none it ends at
// step 1.
void checkparking::characterDelay() {
  ++boardingSteps_;
  if (boardingSteps_ == kSecondWaveSteps && passenger)
    for (count = 1; count < kPassengersPerBay; ++count) StartWalking(*passenger, count);
  // With nobody to board the vehicle is let go at once.
  const int release = passenger ? kSecondWaveSteps + kReleaseSteps : 1;
  if (boardingSteps_ < release) return;
  count = 0;
  // The vehicle is still held in this step: FixedUpdate takes its release branch in the next one.
  parksucces = false;
  boarding_ = false;
}

bool checkparking::StartWalking(GameObject& group, int index) {
  GameObject* figure = group.Child(static_cast<size_t>(index));
  if (!figure) return false;
  if (auto* walk = figure->GetComponent<characterMovement>()) walk->SetEnabled(true);
  if (auto* animator = figure->GetComponent<tw::Animator>()) animator->SetBool("iswalk", true);
  return true;
}

bool checkparking::Served(const GameObject* bay) const {
  return bay && std::any_of(served_.begin(), served_.end(),
                            [bay](const tw::Ref<GameObject>& b) { return b.get() == bay; });
}

// Maps a marker's tag to the flag it drives, or null for anything else, which is how the trigger
// handlers tell markers from other objects.
bool* checkparking::MarkerFlag(const GameObject& marker) {
  if (marker.CompareTag("park1")) return &park1;
  if (marker.CompareTag("park2")) return &park2;
  if (marker.CompareTag("park3")) return &park3;
  if (marker.CompareTag("park4")) return &park4;
  return nullptr;
}

void checkparking::OnTriggerStay(GameObject& other) {
  bool* flag = MarkerFlag(other);
  if (!flag) return;
  *flag = true;
  // The bay is the marker's grandparent: marker, group, bay. StartBoarding looks for the
  // passengers under it.
  GameObject* group = other.Parent();
  parkingobj = group ? group->Parent() : nullptr;
}

void checkparking::OnTriggerEnter(GameObject& other) {
  if (!other.CompareTag(kTraffic)) return;
  const auto* agent = other.GetComponent<tw::NavAgent>();
  auto* mover = other.GetComponent<tw::TrafficMover>();
  // Read before the mover is stopped below, or a car without an agent would be remembered with
  // speed 0 and never drive on.
  const float own = agent ? agent->speed : (mover ? mover->Speed() : 0.0f);
  // Drops empty references and any earlier entry of this car, so each car has one entry and gets
  // back the speed of its latest entry.
  std::erase_if(traficspeed,
                [&](const auto& car) { return !car.first || car.first.get() == &other; });
  traficspeed.emplace_back(&other, own);
  if (mover) mover->SetSpeed(0.0f);
}

void checkparking::OnTriggerExit(GameObject& other) {
  if (other.CompareTag(kTraffic)) {
    auto it = std::find_if(traficspeed.begin(), traficspeed.end(),
                           [&](const auto& car) { return car.first.get() == &other; });
    // A car with no entry has no speed to restore and is left as it is.
    if (it == traficspeed.end()) return;
    if (auto* mover = other.GetComponent<tw::TrafficMover>()) mover->SetSpeed(it->second);
    traficspeed.erase(it);
    return;
  }
  if (bool* flag = MarkerFlag(other)) {
    // Leaving a single marker empties the bar, so all four must be held together for the whole
    // fill.
    done = false;
    *flag = false;
    parkingcomplete = false;
    SetBarFill(0.0f);
  }
}

void checkparking::OnCollisionEnter(GameObject& other) {
  if (other.CompareTag("parking")) {
    // Removing the tag makes the block work once; a later touch no longer matches.
    other.SetTag("Untagged");
    parkingobj = other.Parent();
    parkingcomplete = true;
  } else if (other.CompareTag("building")) {
    other.SetTag("Untagged");
    SetActive(heliSound.get(), false);
    if (sound) sound->CrashSound();
    if (gamecond) gamecond->Crashed();
  }
}

// Without an Image the fill reads 0, so the bar never counts as full and no boarding starts;
// SetBarFill logs that once.
float checkparking::BarFill() const {
  const auto* image = parkingbar ? parkingbar->GetComponent<tw::Image>() : nullptr;
  return image ? image->fillAmount : 0.0f;
}

void checkparking::SetBarFill(float fill) {
  auto* image = parkingbar ? parkingbar->GetComponent<tw::Image>() : nullptr;
  if (!image) {
    tw::LogErrorOnce(reportedBar_, "data error: " + Object().Path() +
                                       ": checkparking.parkingbar names no object with an Image");
    return;
  }
  image->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}
