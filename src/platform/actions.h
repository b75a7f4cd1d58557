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

// The name scene data uses: "throttleUp", "yawLeft", ...
std::string_view ActionName(Action action);
std::optional<Action> ActionByName(std::string_view name);

}  // namespace tw
