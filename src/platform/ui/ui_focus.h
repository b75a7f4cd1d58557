#pragma once
// Keyboard and gamepad focus over the on-screen buttons, so that every button a finger or the
// mouse can press can be pressed without one.
//
// Which buttons the keys reach: the active, interactable buttons laid out on screen, grouped by
// layer. A button's layer is its outermost widget ancestor (a panel: a dialog's backdrop, a
// menu's frame); a button with no widget above it sits loose on the screen. Layers other than
// the screen are dialogs. While a dialog with reachable buttons is shown, the keys stay among
// the buttons of the one drawn last (the topmost); otherwise they move among the loose buttons.
// So a pause dialog's buttons are reachable and the HUD behind it is not, and a menu keeps all
// its buttons either loose or inside one panel.
//
// A dialog that comes to the front brings the focus to its default button (its Dialog's
// defaultButton, else its first button), so one press answers it; one that leaves the choice
// open (the ads' consent) brings none, and the first key only shows the focus. A screen of loose
// buttons starts on the one marked `focusFirst` (a menu's main button), if any. After a click or a
// touch the focus is not drawn until a key is used: the first move key shows it, a press key
// presses it. A press key answers a dialog only once it has been at the front for its key delay,
// and a pointer press only when it began after the dialog came up: what was pressed while a scene
// loaded, or for the dialog before, does not answer it unseen.
//
// The keys the flight also uses (arrows, Space, the D-pad, A) work the buttons unless a flight is
// under way: game time runs and a control worked by actions (ActionButton, ActionSlider: the
// HUD's throttle lever, steering buttons) is shown. So they work the menus and the dialogs that
// freeze the game, and fly the aircraft however its HUD is laid out.
//
// Headless code and tests drive it directly: Update with the frame's layout, then Apply.

#include <vector>

#include "platform/core/actions.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_layout.h"

namespace tw {

class Dialog;

class UiFocus {
 public:
  // Takes the widgets as laid out this frame for a window of `windowPixels`, at `now` seconds
  // (any clock; the pointer's press times are on the same one). A focused button that is no
  // longer reachable (hidden, switched off, behind a newer dialog) loses the focus.
  void Update(const std::vector<UiItem>& items, glm::vec2 windowPixels, bool gameTimeRuns,
              double now);
  // Against the last Update. With nothing focused, any command but Release focuses the first
  // reachable button and does nothing else.
  void Apply(FocusCommand command);
  // The pointer took over: the focus is no longer drawn, and it stays only on a dialog, where
  // it goes back to the default button. A button held down by a key still gets its release.
  void Clear();
  // Whether a pointer press that began at `pressedAt` may press `button`: not a button of the
  // front dialog when the dialog came up after the press began.
  bool TakesPointerPress(const GameObject& button, double pressedAt) const;

  // The button the keys act on; drawn only while Shown(): not over the HUD while a flight is
  // under way, where the keys fly and a ring on a HUD button would only distract.
  GameObject* Focused() const { return focused_.get(); }
  bool Shown() const { return shown_ && focused_ && (front_ || !flying_); }
  // Held down by a key: drawn pressed, as under the mouse.
  bool HeldDown(const GameObject& object) const { return pressed_ == &object; }
  // The buttons the keys move among, in draw order.
  const std::vector<UiItem>& Reachable() const { return reachable_; }
  bool TakesFlightKeys() const { return !reachable_.empty() && !flying_; }

 private:
  void MoveInOrder(int step);
  void MoveToward(glm::vec2 direction);
  void Press();
  void Release();
  int FocusedIndex() const;
  const Dialog* FrontDialog() const;  // the Dialog the front layer's buttons answer, if any
  // Of the front dialog; on the screen's layer, the loose button marked to be focused first.
  GameObject* DefaultButton() const;
  GameObject* FocusOnArrival() const;  // the default, or none for a dialog leaving the choice open

  std::vector<UiItem> reachable_;
  Ref<GameObject> front_;    // the dialog the keys are in; empty for the loose buttons
  double frontSince_ = 0.0;  // when it came to the front
  double now_ = 0.0;
  Ref<GameObject> focused_;
  Ref<GameObject> pressed_;
  bool shown_ = false;
  bool flying_ = false;
};

}  // namespace tw
