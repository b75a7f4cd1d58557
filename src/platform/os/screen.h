#pragma once
// The screen's sleep time-out. A level keeps the display awake; menus may let it dim. With a
// window the value goes to SDL's screen saver switch at once; headless it is only kept.

namespace tw {

inline constexpr int kNeverSleep = -1;

void SetSleepTimeout(int seconds);  // kNeverSleep: the display never dims or locks
int SleepTimeout();

}  // namespace tw
