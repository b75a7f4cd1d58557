#pragma once
// Lets a button that shrank on press grow back on release where its scene's own behaviour has
// no operation for it: the level selection's dialog OK, which would otherwise open shrunk the
// next time.

#include "platform/core/type_registry.h"

class PressFeedback : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<PressFeedback>& t);

  void Restore(tw::GameObject* button);  // back to full size
};
