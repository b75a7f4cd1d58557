#include "autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <string_view>

#include "autopilot/autopilot_goal.h"
#include "autopilot/flight_pace.h"
#include "autopilot/flight_recorder.h"
#include "controls/aeroplane_user_control_4axis.h"
#include "controls/bus_user_control.h"
#include "level/aeroplane_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/dialog.h"
#include "platform/ui/ui.h"

namespace {

constexpr const char* kObjectName = "Autopilot";
// A player reads a dialog before tapping it: about a third of a second at 50 to 60 frames.
constexpr int kReadingFrames = 18;
constexpr glm::vec3 kFlat{0.0f, 0.0f, -1.0f};

// Every dialog of a level scene and the button a player picks in it; after a result only the
// demo goes on, to the next level or another try.
struct Answer {
  std::string_view dialog;
  std::string_view button;
};
constexpr Answer kAnswers[] = {
    {"Canvas/ObjectiveDialog", "Canvas/ObjectiveDialog/OkButton"},
    {"Canvas/ControlDialog", "Canvas/ControlDialog/ButtonsButton"},
    {"Canvas/CalibrationDialog", "Canvas/CalibrationDialog/OkButton"},
    {"Canvas/ClassicUnlockedDialog", "Canvas/ClassicUnlockedDialog/OkButton"},
    {"Canvas/CongratsDialog", "Canvas/CongratsDialog/OkButton"},
    {"Canvas/CrashedDialog", "Canvas/CrashedDialog/CancelButton"},
    {"Canvas/RateUsDialog", "Canvas/RateUsDialog/NotNowButton"},
    {"Canvas/LevelCompleteDialog", "Canvas/LevelCompleteDialog/NextButton"},
    {"Canvas/LevelFailDialog", "Canvas/LevelFailDialog/RestartButton"},
    {"Canvas/TimeUpDialog", "Canvas/TimeUpDialog/RestartButton"},
    {"Canvas/ShiftCompleteDialog", "Canvas/ShiftCompleteDialog/RestartButton"},
};

template <class T>
T* ComponentAt(const tw::Engine& engine, std::string_view path) {
  tw::GameObject* o = engine.Find(path);
  return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

void Autopilot::SetFlying(bool on) {
  flying_ = on;
  if (panel_.aircraft && panel_.input) panel_.input->UsePlayerSettings(!on);
  if (!on) LetGo();
}

std::string Autopilot::Account() const {
  return panel_.aircraft && panel_.recorder ? panel_.recorder->Account() : std::string();
}

void Autopilot::Update() {
  // A scene load (a restart too) takes the bound objects away.
  if (!Bound()) Bind();
  AnswerDialogs();
}

bool Autopilot::Bound() const {
  return panel_.bus || (panel_.aircraft && panel_.level);
}

void Autopilot::Bind() {
  panel_ = Panel{};
  director_ = FlightDirector{};
  if (novice_) novice_->Reset();
  if (noviceDriver_) noviceDriver_->Reset();
  goalObject_ = nullptr;
  goal_ = FlightGoal{};
  outcome_ = LevelOutcome::None;
  yawLeftHeld_ = yawRightHeld_ = airBrakeHeld_ = false;
  tw::Engine& engine = GetEngine();
  if (tw::GameObject* bus = engine.Find("Bus"); bus && engine.Find("Route")) {
    BindBus(*bus);
    return;
  }
  panel_.level = FindActiveLevel(engine);
  tw::GameObject* fleet = engine.Find("Aircraft");
  if (!fleet || !panel_.level) return;
  for (size_t i = 0; i < fleet->ChildCount(); ++i)
    if (tw::GameObject* a = fleet->Child(i); a->ActiveInHierarchy()) panel_.aircraft = a;
  if (!panel_.aircraft) return;
  tw::GameObject& a = *panel_.aircraft;
  panel_.model = a.GetComponent<AeroplaneController>();
  panel_.input = a.GetComponent<AeroplaneUserControl4Axis>();
  // The device is the autopilot's: the player's tilt settings are not (Apply works out the tilt
  // for the attitude it wants as the defaults read it).
  if (panel_.input) panel_.input->UsePlayerSettings(!flying_);
  panel_.body = a.GetComponent<tw::RigidBody>();
  if (panel_.model && panel_.body)
    director_ = FlightDirector(PaceOf(*panel_.model, *panel_.body, -engine.Physics().Gravity().y));
  panel_.recorder = a.GetComponent<FlightRecorder>();
  if (!panel_.recorder) panel_.recorder = &a.AddComponent<FlightRecorder>();
  size_t wheels = 0;
  for (size_t i = 0; i < a.ChildCount() && wheels < std::size(panel_.wheels); ++i)
    if (auto* w = a.Child(i)->GetComponent<tw::WheelCollider>()) panel_.wheels[wheels++] = w;
  BindPanel();
}

void Autopilot::BindBus(tw::GameObject& bus) {
  panel_.bus = &bus;
  panel_.body = bus.GetComponent<tw::RigidBody>();
  panel_.busInput = bus.GetComponent<BusUserControl>();
  std::vector<RoutePoint> route;
  if (tw::GameObject* r = GetEngine().Find("Route"))
    for (size_t i = 0; i < r->ChildCount(); ++i) {
      const tw::Transform& t = r->Child(i)->GetTransform();
      RoutePoint point{{t.Position().x, t.Position().z}, r->Child(i)->Name().starts_with("Stop")};
      // A bay's stop is turned the way the bay is driven into.
      if (point.stop) point.along = glm::normalize(glm::vec2(t.Forward().x, t.Forward().z));
      route.push_back(point);
    }
  driver_ = ShuttleDriver(std::move(route));
  if (noviceDriver_) driver_.cruise = NoviceDriver::kCruise;
  BindPanel();
}

void Autopilot::BindPanel() {
  tw::Engine& engine = GetEngine();
  panel_.throttle = ComponentAt<tw::Slider>(engine, "Canvas/Panel/Throttle");
  panel_.yawLeft = ComponentAt<tw::Button>(engine, "Canvas/Panel/Steer/YawLeft");
  panel_.yawRight = ComponentAt<tw::Button>(engine, "Canvas/Panel/Steer/YawRight");
  panel_.airBrake = ComponentAt<tw::Button>(engine, "Canvas/Panel/AirBrake");
  static_assert(std::size(kAnswers) == kDialogCount);
  for (int d = 0; d < kDialogCount; ++d) {
    panel_.dialogs[d] = engine.Find(kAnswers[d].dialog);
    panel_.answers[d] = ComponentAt<tw::Button>(engine, kAnswers[d].button);
  }
}

bool Autopilot::Open(Dialog d) const {
  return panel_.dialogs[d] && panel_.dialogs[d]->ActiveInHierarchy();
}

// On screen: open, and its turn (a player answers the dialog in front, not one waiting behind).
bool Autopilot::Shown(Dialog d) const {
  return panel_.dialogs[d] && tw::ShownToPlayer(*panel_.dialogs[d]);
}

void Autopilot::AnswerDialogs() {
  if (pressed_) {
    pressed_->Release();
    pressed_ = nullptr;
    return;
  }
  if (Open(kLevelComplete) || Open(kShiftComplete))
    outcome_ = LevelOutcome::Completed;
  else if (Open(kLevelFail))
    outcome_ = LevelOutcome::Failed;
  else if (Open(kTimeUp))
    outcome_ = LevelOutcome::TimedOut;
  if (!flying_) return;
  int answer = kDialogCount;
  if (outcome_ == LevelOutcome::None) {
    for (int d = kObjective; d <= kCrashed && answer == kDialogCount; ++d)
      if (Shown(Dialog(d))) answer = d;
  } else if (demo) {
    constexpr Dialog kResult[] = {kDialogCount, kLevelComplete, kLevelFail, kTimeUp};
    answer = Shown(kRateUs) ? kRateUs : kResult[static_cast<int>(outcome_)];
    if (Shown(kShiftComplete)) answer = kShiftComplete;
  }
  // A player reads what has just come up before tapping it.
  if (answer == kDialogCount || !Shown(Dialog(answer))) {
    wait_ = kReadingFrames;
    return;
  }
  if (wait_-- > 0) return;
  // Calibrated lying flat, so a tilt reads the same as the pose it asks for.
  if (answer == kCalibration) GetEngine().Input().HoldAcceleration(kFlat);
  tw::Button* button = panel_.answers[answer].get();
  if (button && tw::ShownToPlayer(button->Object())) Press(*button);
}

void Autopilot::Press(tw::Button& button) {
  wait_ = kReadingFrames;  // the next dialog is read too
  pressed_ = &button;
  button.Press();  // may load a scene; the release then finds the button gone
}

void Autopilot::FixedUpdate() {
  if (!flying_ || outcome_ != LevelOutcome::None) return;
  if (panel_.bus) {
    Drive();
    return;
  }
  if (!panel_.aircraft || !panel_.level || !panel_.model || !panel_.body) return;
  const FlightState state = ReadState();
  if (!novice_) {
    Apply(director_.Step(state, CurrentGoal()));
    return;
  }
  const FlightGoal seen = novice_->Perceive(GetEngine(), *panel_.level, state);
  const NoviceHands hands = novice_->Hands(director_.Step(state, seen), tw::Time::kFixedDelta);
  ApplyHands(hands.tilt, hands.buttons);
}

const FlightGoal& Autopilot::CurrentGoal() {
  // Rings and areas stand still: a goal is worked out once, when it comes up.
  const LevelGoal next = FindNextGoal(*panel_.level);
  if (next.object != goalObject_.get()) {
    goal_ = GoalFor(next);
    goalObject_ = next.object;
  }
  return goal_;
}

FlightState Autopilot::ReadState() const {
  FlightState s;
  s.position = panel_.body->Position();
  s.velocity = panel_.body->Velocity();
  s.heading = tw::HeadingDegrees(panel_.body->Rotation());
  s.rollAngle = panel_.model->RollAngle();
  s.pitchAngle = panel_.model->PitchAngle();
  for (const tw::WheelCollider* w : panel_.wheels)
    s.onGround = s.onGround || (w && w->IsGrounded());
  return s;
}

void Autopilot::Apply(const StickCommand& c) {
  const float maxRoll = glm::radians(panel_.input ? panel_.input->maxRollAngle : 80.0f);
  const float maxPitch = glm::radians(panel_.input ? panel_.input->maxPitchAngle : 80.0f);
  // The device tips over as far as the attitude asked for; gravity still pulls 1 g along it.
  const float x = std::clamp(c.bank / maxRoll, -0.7f, 0.7f);
  const float y = std::clamp(c.pitch / maxPitch, -0.7f, 0.7f);
  ApplyHands({x, y, -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y))}, c);
}

// The device held at `tilt`, the throttle slider and the buttons as `c` has them.
void Autopilot::ApplyHands(const glm::vec3& tilt, const StickCommand& c) {
  GetEngine().Input().HoldAcceleration(tilt);
  if (panel_.throttle) panel_.throttle->SetValue(c.throttleSlider);
  // Letting go of either yaw button centres the rudder: lift one thumb before the other goes down.
  if (c.yaw < 0) {
    Hold(panel_.yawRight, yawRightHeld_, false);
    Hold(panel_.yawLeft, yawLeftHeld_, true);
  } else {
    Hold(panel_.yawLeft, yawLeftHeld_, false);
    Hold(panel_.yawRight, yawRightHeld_, c.yaw > 0);
  }
  Hold(panel_.airBrake, airBrakeHeld_, c.airBrake);
}

void Autopilot::Drive() {
  if (!panel_.body) return;
  const tw::Transform& t = panel_.bus->GetTransform();
  DriveState s;
  s.position = {t.Position().x, t.Position().z};
  s.heading = tw::HeadingDegrees(t.Rotation());
  s.speed = panel_.busInput ? panel_.busInput->ForwardSpeed() : 0.0f;
  s.controlsShown = panel_.throttle && panel_.throttle->Object().ActiveInHierarchy();
  LookAhead(t, s);
  if (!noviceDriver_) {
    const DriveCommand c = driver_.Step(s);
    const float steerTilt = panel_.busInput ? panel_.busInput->steerTilt : 0.4f;
    const float x = std::clamp(c.steer * steerTilt, -0.7f, 0.7f);
    ApplyDriving({x, 0.0f, -std::sqrt(1.0f - x * x)}, c.lever, c.brake);
    return;
  }
  s.stopsByMarker = true;
  if (panel_.busInput)
    noviceDriver_->fullSteerRoll =
        glm::degrees(std::asin(std::clamp(panel_.busInput->steerTilt, 0.0f, 1.0f)));
  if (const RoutePoint* next = driver_.Next(); next && next->stop)
    s.markedStop = noviceDriver_->MarkedStop(GetEngine(), *next, driver_.Tries());
  const NoviceKeys keys = noviceDriver_->Hands(driver_.Step(s), tw::Time::kFixedDelta);
  ApplyDriving(keys.tilt, keys.lever, keys.brake);
}

void Autopilot::ApplyDriving(const glm::vec3& tilt, float lever, bool brake) {
  GetEngine().Input().HoldAcceleration(tilt);
  if (panel_.throttle) panel_.throttle->SetValue(lever);
  Hold(panel_.airBrake, airBrakeHeld_, brake);
}

// What a driver sees through the windscreen, straight ahead of the nose: the nearest thing in the
// way, and a stop line of its own lane whose light shows red or yellow.
void Autopilot::LookAhead(const tw::Transform& bus, DriveState& s) {
  constexpr float kNose = 5.4f, kSight = 30.0f;
  const glm::vec3 ahead = bus.Forward();
  glm::vec3 eye = bus.Position() + ahead * kNose + glm::vec3(0, 0.6f, 0);
  float seen = 0.0f;
  tw::RayHit hit;
  while (seen < kSight && GetEngine().Physics().Raycast(eye, ahead, kSight - seen, hit)) {
    if (!hit.object->CompareTag("sigstop")) {
      s.clearAhead = seen + hit.distance;
      return;
    }
    const tw::GameObject* head = hit.object->Parent();
    const bool facing = head && glm::dot(head->GetTransform().Forward(), ahead) < -0.7f;
    auto lit = [head](size_t lamp) { return head->Child(lamp) && head->Child(lamp)->ActiveSelf(); };
    if (facing && s.stopLineAhead > 1e8f && (lit(0) || lit(1)))
      s.stopLineAhead = seen + hit.distance;
    // On through the line, which hides nothing.
    constexpr float kPast = 0.5f;
    seen += hit.distance + kPast;
    eye = hit.point + ahead * kPast;
  }
}

// Presses and releases only on a change, as a thumb rests on a button while it is needed.
void Autopilot::Hold(tw::Ref<tw::Button>& button, bool& held, bool want) {
  if (held == want || !button || !button->Object().ActiveInHierarchy()) return;
  held = want;
  if (want)
    button->Press();
  else
    button->Release();
}

void Autopilot::LetGo() {
  Hold(panel_.yawLeft, yawLeftHeld_, false);
  Hold(panel_.yawRight, yawRightHeld_, false);
  Hold(panel_.airBrake, airBrakeHeld_, false);
  if (panel_.throttle) panel_.throttle->SetValue(0.0f);
  GetEngine().Input().ReleaseAcceleration();  // the player's own tilt again
}

Autopilot& EnsureAutopilot(tw::Engine& engine) {
  if (Autopilot* pilot = FindAutopilot(engine)) return *pilot;
  tw::GameObject& root = engine.CreateObject(kObjectName);
  engine.DontDestroyOnLoad(root);
  return root.AddComponent<Autopilot>();
}

Autopilot* FindAutopilot(const tw::Engine& engine) {
  tw::GameObject* root = engine.Find(kObjectName);
  return root ? root->GetComponent<Autopilot>() : nullptr;
}
