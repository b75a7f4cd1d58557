#pragma once
// Dialogs and hints, so that the player meets one dialog at a time and no hint over it.
//
// A Dialog marks the root of a widget subtree the player answers (the message box template's
// panel). While it runs it holds a turn (dialog_turns.h): only the dialog whose turn it is is
// drawn and reached by the pointer and the focus keys; the others wait, drawn and reachable
// again once their turn comes. A Dialog inside another one is part of it and takes no turn of
// its own. A Hint marks a widget subtree that gives way to dialogs: it is not drawn, and its
// buttons are out of reach, while any dialog is on screen. Neither touches an active flag, so
// the game's routines and play scripts see the objects as the game left them.

#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace tw {

class Button;
class DialogTurns;

class Dialog : public Behaviour {
 public:
  static constexpr float kDefaultKeyDelay = 0.25f;
  static void Declare(TypeBuilder<Dialog>& t);
  // Opened by the player over whatever is up (the pause dialog and the screens it leads to): it
  // shows at once, and what it covers waits until it closes.
  bool opensOnTop = false;
  // How keys and gamepads meet it (ui_focus.h): it comes up with `defaultButton` focused (left
  // out, its first button), so one press answers it; a press key answers it only `keyDelay`
  // seconds after it came up, so keys pressed for what went before (a level loading, the dialog
  // before) do not answer it unseen.
  Ref<Button> defaultButton;
  float keyDelay = kDefaultKeyDelay;
  // A question whose answer must be the player's own choice (the ads' consent): it comes up with
  // no button focused, so no key answers it by habit and neither answer is put forward; the
  // first key shows the focus on its first button and the next press answers.
  bool leavesChoiceOpen = false;

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool holdsTurn_ = false;
};

class Hint : public Component {
 public:
  static void Declare(TypeBuilder<Hint>&) {}
};

// Whether the player sees `object`: it is active, and no dialog waiting its turn and no hint
// under a dialog holds it.
bool ShownToPlayer(const GameObject& object);
// Not drawn although active: a dialog waiting its turn, or a hint while a dialog is on screen.
// Tested on each object in turn as the layout walks down (the parents have been).
bool GivesWay(const GameObject& object, const DialogTurns& turns);

// The dialog whose turn `object` lies in, if any.
const GameObject* DialogOf(const GameObject& object);

}  // namespace tw
