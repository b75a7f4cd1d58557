/*
 * Gives the widgets their behaviour, apart from any drawing. A slider holds its value within its
 * range; a button runs its bindings first and then reports to the engine. A press that leads to a
 * scene load also settles the turn of the dialog around it.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/dialog.h"
#include "platform/ui/ui_rect.h"

namespace tw {

void Text::Declare(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("color", &Text::color)
      .Field("size", &Text::size, {0.0f, 1000.0f});
}

void Slider::Declare(TypeBuilder<Slider>& t) {
  t.Field("value", &Slider::value_)
      .Field("min", &Slider::minValue)
      .Field("max", &Slider::maxValue)
      .Field("snapTo", &Slider::snapTo)
      .Field("snapWithin", &Slider::snapWithin, {0.0f, 1e6f});
}

void Slider::SetValue(float v) {
  // std::clamp needs its bounds in order, hence the inner max: with minValue 5 and maxValue 2, 7
  // becomes 5.
  value_ = std::clamp(v, minValue, std::max(minValue, maxValue));
}

void Slider::LetGo() {
  if (snapWithin > 0.0f && std::abs(value_ - snapTo) <= snapWithin) SetValue(snapTo);
}

void Image::Declare(TypeBuilder<Image>& t) {
  t.Field("fill", &Image::fillAmount)
      .Field("rotation", &Image::rotation)
      .Field("color", &Image::color);
}

void Button::Declare(TypeBuilder<Button>& t) {
  t.Field("press", &Button::press)
      .Field("release", &Button::release)
      .Field("interactable", &Button::interactable)
      .Field("focusFirst", &Button::focusFirst);
}

void Button::Press() {
  if (!interactable) return;
  // Copy: an operation may change this button's own bindings.
  auto bindings = press;
  for (const Binding& b : bindings) b.Invoke();
  // A dialog answered by leaving the scene: those waiting behind it get their turn first.
  Engine& engine = GetEngine();
  // Asked only after the bindings have run, since one of them may have requested the load.
  if (engine.Scenes().HasPendingLoad())
    if (const GameObject* dialog = DialogOf(Object())) engine.Dialogs().AnsweredByLeaving(*dialog);
  engine.ButtonWorked(Object(), true);
}

void Button::Release() {
  // Tested afresh: a button switched off while held runs no release bindings.
  if (!interactable) return;
  auto bindings = release;
  for (const Binding& b : bindings) b.Invoke();
  GetEngine().ButtonWorked(Object(), false);
}

void RebindButtons(GameObject& root, const GameObject& from, GameObject& to) {
  if (Button* button = root.GetComponent<Button>())
    for (std::vector<Binding>* list : {&button->press, &button->release})
      for (Binding& b : *list)
        if (b.target.get() == &from) b.target = &to;
  // Inactive children are walked too, so buttons hidden now are already rebound when they appear.
  for (size_t i = 0; i < root.ChildCount(); ++i) RebindButtons(*root.Child(i), from, to);
}

void ShowPressed(GameObject* button) {
  // Set outright, not multiplied, so a repeated call leaves 0.8 rather than 0.64; ShowReleased
  // likewise takes 1 as the resting scale.
  if (button) button->GetTransform().SetLocalScale(glm::vec3(0.8f));
}

void ShowReleased(GameObject* button) {
  if (button) button->GetTransform().SetLocalScale(glm::vec3(1.0f));
}

}  // namespace tw
