/*
 * Translates between actions and their scene-data names, using one table in both directions.
 */
#include "platform/core/actions.h"

#include <array>

namespace tw {

namespace {

// Indexed by the enum's value, so the order must match the declaration of Action.
constexpr std::array<std::string_view, kActionCount> kNames = {
    "throttleUp", "throttleDown", "yawLeft", "yawRight",   "airBrake",
    "pause",      "back",         "help",    "fullscreen", "screenshot"};

}  // namespace

std::string_view ActionName(Action action) {
  return kNames[static_cast<size_t>(action)];
}

std::optional<Action> ActionByName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Action>(i);
  return std::nullopt;
}

}  // namespace tw
