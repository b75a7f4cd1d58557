#include "menus/press_feedback.h"

#include "menus/menu_buttons.h"

void PressFeedback::Declare(tw::TypeBuilder<PressFeedback>& t) {
  t.Operation("Restore", &PressFeedback::Restore);
}

void PressFeedback::Restore(tw::GameObject* button) {
  menus::ScaleButton(button, 1.0f);
}
