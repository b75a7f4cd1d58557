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

class UiFocus {
 public:
  // Takes the widgets as laid out this frame for a window of `windowPixels`. A focused button
  // that is no longer reachable (hidden, switched off, behind a newer dialog) loses the focus.
  void Update(const std::vector<UiItem>& items, glm::vec2 windowPixels, bool gameTimeRuns);
  // Against the last Update. With nothing focused, any command but Release focuses the first
  // reachable button and does nothing else.
  void Apply(FocusCommand command);
  // The pointer took over. A button held down by a key still gets its release.
  void Clear() { focused_ = nullptr; }

  GameObject* Focused() const { return focused_.get(); }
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

  std::vector<UiItem> reachable_;
  Ref<GameObject> focused_;
  Ref<GameObject> pressed_;
  bool flying_ = false;
};

}  // namespace tw
