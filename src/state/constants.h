#pragma once
// Flags the behaviours of a level share. They outlive the scene, so each level resets them when
// its Constants behaviour starts.

#include "platform/core/type_registry.h"

class Constants : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<Constants>&) {}

  static bool gameOver;   // the level has ended; the Back key no longer pauses
  static bool starttime;  // the player has finished the control set-up; the countdown may run

  void Start() override;
};
