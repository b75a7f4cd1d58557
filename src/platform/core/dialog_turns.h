#pragma once
// Which dialog the player sees: one at a time. Dialogs take their turns in the order they open,
// so one that opens while another is up waits until that one closes. A dialog the player opens
// over another (the pause dialog, and the screens it leads to) shows at once, and what it covers
// waits until it closes.
//
// A dialog answered by leaving the scene (level complete's next level) while others wait behind
// it steps aside for them, and the scene load waits until they have been answered too: every
// dialog a scene opened is seen before the scene goes.
//
// The game's active flags stay as the game sets them. The turns decide what is drawn and what
// the pointer and the focus keys reach (ui_layout.h), and when a scene load may go (engine.h);
// play scripts and the autopilot may still press a waiting dialog's buttons. The Dialog component
// (platform/ui/dialog.h) opens and closes the turns.

#include <vector>

namespace tw {

class GameObject;

class DialogTurns {
 public:
  void Open(const GameObject& dialog, bool onTop);
  void Close(const GameObject& dialog);

  // The dialog on screen, or null when none is open.
  const GameObject* Front() const;
  // Open but not on screen: waiting its turn, covered by a dialog opened on top, or stepped aside.
  bool Waiting(const GameObject& dialog) const;

  // A button of `dialog` asked for a scene load. Not a dialog that takes turns: nothing happens.
  void AnsweredByLeaving(const GameObject& dialog);
  // A scene load must wait: a dialog that opened after one answered by leaving is still open.
  bool HoldsLoad() const;
  // The load went, or failed and the scene stays: the answers hold nothing any more.
  void ForgetAnswers();

 private:
  struct Turn {
    const GameObject* dialog;
    bool onTop;
    bool answered = false;
  };
  std::vector<Turn> open_;  // in the order they opened
};

}  // namespace tw
