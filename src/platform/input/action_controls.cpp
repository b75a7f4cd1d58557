#include "platform/input/action_controls.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"

namespace tw {

namespace {

void CheckName(const GameObject& object, const char* field, const std::string& name) {
  if (!name.empty() && !ActionByName(name))
    LogError(object.Path() + ": " + field + " \"" + name + "\" is not an action");
}

// 0 to 1: how far the action is pushed.
float Amount(Engine& engine, const std::string& name) {
  // Most frames no key is held at all: the name is not looked up then.
  if (!engine.Input().AnyActionHeld()) return 0.0f;
  std::optional<Action> action = ActionByName(name);
  return action ? engine.Input().ActionAmount(*action) : 0.0f;
}

bool Held(Engine& engine, const std::string& name) {
  return Amount(engine, name) > 0.0f;
}

// Where the slider heads for: a key pushes it to its end, a trigger as far as it is pressed.
float Target(const Slider& slider, float rest, float push) {
  rest = std::clamp(rest, slider.minValue, slider.maxValue);
  return push > 0.0f ? rest + push * (slider.maxValue - rest)
                     : rest + push * (rest - slider.minValue);
}

}  // namespace

void ActionButton::Declare(TypeBuilder<ActionButton>& t) {
  t.Field("action", &ActionButton::action);
}

void ActionButton::OnCreate() {
  CheckName(Object(), "ActionButton.action", action);
}

void ActionButton::Update() {
  const bool held = Held(GetEngine(), action);
  // Only a change gets past this line, so a long hold presses the button once.
  if (held == pressed_) return;
  pressed_ = held;
  Button* button = Object().GetComponent<Button>();
  if (!button) return;
  if (held)
    button->Press();
  else
    button->Release();
}

void ActionSlider::Declare(TypeBuilder<ActionSlider>& t) {
  t.Field("up", &ActionSlider::up)
      .Field("down", &ActionSlider::down)
      .Field("rate", &ActionSlider::rate, {0.0f, 1e3f})
      .Field("springBack", &ActionSlider::springBack)
      .Field("rest", &ActionSlider::rest);
}

void ActionSlider::OnCreate() {
  CheckName(Object(), "ActionSlider.up", up);
  CheckName(Object(), "ActionSlider.down", down);
}

void ActionSlider::Update() {
  const float upAmount = Amount(GetEngine(), up);
  const float downAmount = Amount(GetEngine(), down);
  const bool held = upAmount > 0.0f || downAmount > 0.0f;
  const bool letGo = held_ && !held;
  held_ = held;
  const float push = upAmount - downAmount;  // both held alike: they cancel
  // Most frames no key is held: the slider is looked up only when there is something to do.
  if (push == 0.0f && !(letGo && springBack)) return;
  Slider* slider = Object().GetComponent<Slider>();
  if (!slider) return;
  if (letGo && springBack) slider->SetValue(rest);
  if (push == 0.0f) return;
  const float step = static_cast<float>(rate * GetTime().realDelta);
  const float target = Target(*slider, rest, push);
  const float value = slider->Value();
  slider->SetValue(value < target ? std::min(value + step, target)
                                  : std::max(value - step, target));
}

}  // namespace tw
