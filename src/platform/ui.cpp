/*
 * Ties the UI components to the type system and gives buttons and sliders their behaviour. Each
 * Declare function maps field names to members, and RegisterPlatformTypes enters the component
 * types by name in the global registry. A button runs its list of bindings on press and another on
 * release.
 */
#include "platform/ui.h"

#include <algorithm>

#include "platform/action_controls.h"
#include "platform/animation.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/follow_camera.h"
#include "platform/light.h"
#include "platform/mesh.h"
#include "platform/ui_rect.h"

namespace tw {

void Text::Declare(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text).Field("color", &Text::color).Field("size", &Text::size);
}

void Slider::Declare(TypeBuilder<Slider>& t) {
  t.Field("value", &Slider::value_).Field("min", &Slider::minValue).Field("max", &Slider::maxValue);
}

void Slider::SetValue(float v) {
  // The upper bound is raised to minValue when maxValue lies below it, because std::clamp is
  // undefined for a reversed range: with min 5 and max 2 the result is 5 for any v.
  value_ = std::clamp(v, minValue, std::max(minValue, maxValue));
}

void Image::Declare(TypeBuilder<Image>& t) {
  t.Field("fill", &Image::fillAmount)
      .Field("rotation", &Image::rotation)
      .Field("color", &Image::color);
}

void Button::Declare(TypeBuilder<Button>& t) {
  t.Field("press", &Button::press)
      .Field("release", &Button::release)
      .Field("interactable", &Button::interactable);
}

void Button::Press() {
  if (!interactable) return;
  // Copy: an operation may change this button's own bindings.
  auto bindings = press;
  for (const Binding& b : bindings) b.Invoke();
}

void Button::Release() {
  if (!interactable) return;
  // Copied for the same reason as in Press: a binding that edits this list would invalidate the
  // loop's iterators.
  auto bindings = release;
  for (const Binding& b : bindings) b.Invoke();
}

void ShowPressed(GameObject* button) {
  if (button) button->GetTransform().SetLocalScale(glm::vec3(0.8f));
}

void ShowReleased(GameObject* button) {
  if (button) button->GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void RegisterPlatformTypes() {
  TypeRegistry& r = TypeRegistry::Global();
  r.Register<Text>("Text");
  r.Register<Slider>("Slider");
  r.Register<Image>("Image");
  r.Register<Button>("Button");
  RegisterPhysicsTypes();
  r.Register<FollowCamera>("FollowCamera");
  RegisterAudioTypes();
  r.Register<UiRect>("UiRect");
  r.Register<ActionButton>("ActionButton");
  r.Register<ActionSlider>("ActionSlider");
  r.Register<Camera>("Camera");
  r.Register<Mesh>("Mesh");
  r.Register<DirectionalLight>("DirectionalLight");
  r.Register<Animation>("Animation");
}

}  // namespace tw
