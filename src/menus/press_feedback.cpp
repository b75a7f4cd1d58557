/*
 * Hands the released button to tw::ShowReleased, as an operation scene data can bind.
 */
#include "menus/press_feedback.h"

#include "menus/menu_buttons.h"

void PressFeedback::Declare(tw::TypeBuilder<PressFeedback>& t) {
  t.Operation("Restore", &PressFeedback::Restore);
}

void PressFeedback::Restore(tw::GameObject* button) {
  tw::ShowReleased(button);
}
