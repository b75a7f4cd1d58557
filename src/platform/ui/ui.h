#pragma once
// User-interface widgets as plain data. The window draws them and turns clicks into Press and
// Release; the headless driver calls the same two.

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/binding.h"

namespace tw {

class Text : public Component {
 public:
  static void Declare(TypeBuilder<Text>& t);
  std::string text;
  glm::vec4 color{1.0f};
  float size = 24.0f;
};

class Slider : public Component {
 public:
  static void Declare(TypeBuilder<Slider>& t);
  float Value() const { return value_; }
  void SetValue(float v);  // clamped to [minValue, maxValue]
  // The pointer let go of it: let go within `snapWithin` of `snapTo`, it clicks into `snapTo`
  // (a lever's notch a finger cannot find exactly).
  void LetGo();
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float snapTo = 0.0f;
  float snapWithin = 0.0f;  // 0: no notch

 private:
  void OnCreate() override { SetValue(value_); }
  float value_ = 0.0f;
};

class Image : public Component {
 public:
  static void Declare(TypeBuilder<Image>& t);
  float fillAmount = 1.0f;  // 0..1
  float rotation = 0.0f;    // degrees, anticlockwise
  glm::vec4 color{1.0f};
};

class Button : public Component {
 public:
  static void Declare(TypeBuilder<Button>& t);
  void Press();
  void Release();
  bool interactable = true;
  // On a screen of loose buttons (a menu), the one the keys start on: one press of Return takes
  // the player on. A dialog names its own in its Dialog's defaultButton.
  bool focusFirst = false;
  std::vector<Binding> press;
  std::vector<Binding> release;
};

// Every button at or under `root` whose bindings call an operation on `from` calls it on `to`
// instead: a dialog handed over from an object that goes to one that stays.
void RebindButtons(GameObject& root, const GameObject& from, GameObject& to);

// Press feedback for a button whose binding passes its own object: it shrinks to 0.8 on all axes
// while held and is full size again on release.
void ShowPressed(GameObject* button);
void ShowReleased(GameObject* button);

}  // namespace tw
