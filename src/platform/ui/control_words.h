#pragma once
// Words that name the player's controls. A Text with a ControlWords says `withKeys` while the
// player plays with keys or a gamepad, each {NAME} in it named as that device calls the control
// ("Push the throttle up ({throttleUp})" reads "... (R)" at the keyboard, "... (RB)" on a
// gamepad; see DeviceInput::Describe). On the screen (touch), and with no window, the Text keeps
// its own words, as the scene or the game last set them, which speak of the on-screen controls.

#include <string>

#include "platform/core/type_registry.h"

namespace tw {

class ControlWords : public Behaviour {
 public:
  static void Declare(TypeBuilder<ControlWords>& t);
  std::string withKeys;

  void Update() override;

 private:
  std::string own_;    // the Text's own words
  std::string shown_;  // what this last left in the Text
  std::string described_, describedFrom_;
  unsigned namesVersion_ = 0;
  bool describedOnce_ = false;
};

}  // namespace tw
