/*
 * Turns the held state of named actions into calls on the Button or Slider of the same object,
 * polled once per update. ActionButton passes on only the changes of that state, while
 * ActionSlider adds a step on each update of a hold and can jump to its rest value afterwards.
 * Both look their names up through Held, where an unknown name counts as not held.
 */
#include "platform/input/action_controls.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"

namespace tw {

namespace {

void CheckName(const GameObject& object, const char* field, const std::string& name) {
  if (!name.empty() && !ActionByName(name))
    LogError(object.Path() + ": " + field + " \"" + name + "\" is not an action");
}

bool Held(Engine& engine, const std::string& name) {
  // Most frames no key is held at all: the name is not looked up then.
  if (!engine.Input().AnyActionHeld()) return false;
  std::optional<Action> action = ActionByName(name);
  return action && engine.Input().ActionHeld(*action);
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
  const bool upHeld = Held(GetEngine(), up);
  const bool downHeld = Held(GetEngine(), down);
  // True for a single update, and only when neither action is held any more: going from both to
  // one is not letting go.
  const bool letGo = held_ && !upHeld && !downHeld;
  held_ = upHeld || downHeld;
  const int direction = (upHeld ? 1 : 0) - (downHeld ? 1 : 0);
  // Most frames no key is held: the slider is looked up only when there is something to do.
  if (direction == 0 && !(letGo && springBack)) return;
  Slider* slider = Object().GetComponent<Slider>();
  if (!slider) return;
  if (letGo && springBack) slider->SetValue(rest);
  if (direction == 0) return;
  // With a rate of 0.5 and a realDelta of 0.02, holding `up` adds 0.01; holding both gives
  // direction 0 and never gets here.
  const double step = rate * GetTime().realDelta * direction;
  slider->SetValue(slider->Value() + static_cast<float>(step));
}

}  // namespace tw
