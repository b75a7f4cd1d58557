#pragma once
// Lets a held action work an on-screen control, so keys and gamepads reach the same bindings
// as a finger. Scene data attaches these next to the control:
//   {"type": "ActionButton", "action": "yawLeft"}         on an object with a Button
//   {"type": "ActionSlider", "up": "throttleUp", "down": "throttleDown", "rate": 0.5}
//                                                         on an object with a Slider
// Action names are those of actions.h ("throttleUp", "airBrake", "pause", ...).

#include <optional>
#include <string>

#include "platform/actions.h"
#include "platform/type_registry.h"

namespace tw {

// Presses its Button when the action goes down and releases it when the action is let go.
class ActionButton : public Behaviour {
 public:
  static void Declare(TypeBuilder<ActionButton>& t);
  std::string action;

  void Update() override;
  void OnDisable() override { pressed_ = false; }

 private:
  void OnCreate() override;  // reports a bad action name once
  bool pressed_ = false;
};

// Moves its Slider's value at `rate` per second of real time while `up` or `down` is held.
class ActionSlider : public Behaviour {
 public:
  static void Declare(TypeBuilder<ActionSlider>& t);
  std::string up;
  std::string down;
  float rate = 0.5f;

  void Update() override;

 private:
  void OnCreate() override;
};

}  // namespace tw
