#pragma once
// Whether the game is at a break in play, where a full-screen ad may come without cutting into
// it. The menus are breaks throughout. In a level the level's control panel answers while it
// exists: paused, still setting up and a completed level's result are breaks; a flight under way
// (a crash included) is not, nor a lost level before the player has read why on its dialog.

#include <functional>

class PlayBreaks {
 public:
  // `owner` answers from now on, until it withdraws (a level's panel, when it goes).
  static void Answer(const void* owner, std::function<bool()> atBreak);
  static void Withdraw(const void* owner);
  static bool Now();

 private:
  static const void* owner_;
  static std::function<bool()> atBreak_;
};
