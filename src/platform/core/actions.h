#pragma once
// What the player's keys and gamepad buttons mean, independent of which key it is. The one
// table of bindings is in action_bindings.h; scene data attaches ActionButton / ActionSlider to
// on-screen controls to let an action drive them.

#include <optional>
#include <string_view>

namespace tw {

enum class Action {
  ThrottleUp,
  ThrottleDown,
  YawLeft,
  YawRight,
  AirBrake,
  Pause,
  Back,
  Help,
  Fullscreen,
  Screenshot,
};
constexpr int kActionCount = 10;

// What the focus keys do to the on-screen buttons (ui_focus.h). Press and Release come with
// the key going down and up.
enum class FocusCommand { Next, Previous, Up, Down, Left, Right, Press, Release };

// The name scene data uses: "throttleUp", "yawLeft", ...
std::string_view ActionName(Action action);
std::optional<Action> ActionByName(std::string_view name);

}  // namespace tw
