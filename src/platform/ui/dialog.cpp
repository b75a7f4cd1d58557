/*
 * Ties a Dialog's enabling and disabling to the engine's DialogTurns, and reads those turns to
 * tell what the player sees. Open and Close pair up through holdsTurn_, while the visibility tests
 * change nothing.
 */
#include "platform/ui/dialog.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace tw {

void Dialog::Declare(TypeBuilder<Dialog>& t) {
  t.Field("opensOnTop", &Dialog::opensOnTop)
      .Field("defaultButton", &Dialog::defaultButton)
      .Field("keyDelay", &Dialog::keyDelay, {0.0f, 10.0f})
      .Field("leavesChoiceOpen", &Dialog::leavesChoiceOpen);
}

void Dialog::OnEnable() {
  for (const GameObject* p = Object().Parent(); p; p = p->Parent())
    if (p->GetComponent<Dialog>()) return;
  holdsTurn_ = true;
  GetEngine().Dialogs().Open(Object(), opensOnTop);
}

void Dialog::OnDisable() {
  // Asks the flag rather than walking the parents again, so a dialog moved under another one while
  // open still gives back the turn it took.
  if (!holdsTurn_) return;
  holdsTurn_ = false;
  GetEngine().Dialogs().Close(Object());
}

bool GivesWay(const GameObject& object, const DialogTurns& turns) {
  if (object.GetComponent<Dialog>() && turns.Waiting(object)) return true;
  return object.GetComponent<Hint>() && turns.Front();
}

bool ShownToPlayer(const GameObject& object) {
  if (!object.ActiveInHierarchy()) return false;
  const DialogTurns& turns = object.GetEngine().Dialogs();
  // GivesWay tests one object alone, so the walk starts at `object` itself and goes up: a button
  // whose grandparent is a waiting dialog is found hidden at the third test.
  for (const GameObject* o = &object; o; o = o->Parent())
    if (GivesWay(*o, turns)) return false;
  return true;
}

const GameObject* DialogOf(const GameObject& object) {
  const GameObject* dialog = nullptr;
  for (const GameObject* o = &object; o; o = o->Parent())
    if (o->GetComponent<Dialog>()) dialog = o;  // the outermost: the one that holds the turn
  return dialog;
}

}  // namespace tw
