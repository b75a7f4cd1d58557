#pragma once
// Widgets for the UI tests: rectangles, panels and buttons in the 1280 x 720 reference layout.

#include <glm/vec2.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_rect.h"
#include "press_counter.h"

inline tw::Binding Hide(tw::GameObject& target) {
  return tw::Binding{&target, nullptr, nullptr, false, "hide"};
}

// A rectangle centred `at` units from the screen's (or the parent's) bottom left corner.
inline tw::GameObject& AddRect(tw::Engine& engine, const char* name, glm::vec2 at, glm::vec2 size,
                               tw::GameObject* parent) {
  tw::GameObject& o = engine.CreateObject(name, parent);
  auto& rect = o.AddComponent<tw::UiRect>();
  rect.anchor = {0.0f, 0.0f};
  rect.size = size;
  o.GetTransform().SetLocalPosition({at, 0.0f});
  return o;
}

inline tw::GameObject& AddPanel(tw::Engine& engine, const char* name,
                                tw::GameObject* parent = nullptr) {
  tw::GameObject& o = AddRect(engine, name, {640, 360}, {1280, 720}, parent);
  o.AddComponent<tw::Image>();
  return o;
}

inline tw::Button& AddButton(tw::Engine& engine, const char* name, glm::vec2 at,
                             tw::GameObject* parent = nullptr) {
  tw::GameObject& o = AddRect(engine, name, at, {200, 60}, parent);
  o.AddComponent<tw::Image>();
  return o.AddComponent<tw::Button>();
}
