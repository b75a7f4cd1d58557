#pragma once
// Screen rectangles of the active widgets (Text, Image, Slider, Button), in hierarchy order:
// later ones draw on top. See ui_rect.h for the rules.

#include <glm/vec2.hpp>
#include <vector>

namespace tw {

class Engine;
class GameObject;

constexpr float kReferenceWidth = 1280.0f;
constexpr float kReferenceHeight = 720.0f;

struct UiItem {
  GameObject* object = nullptr;
  glm::vec2 min{0.0f};  // window pixels, top left origin, y down
  glm::vec2 max{0.0f};
  float scale = 1.0f;  // window pixels per reference unit, the object's scale included
};

// The whole window in reference units, and pixels per unit, for a window of `pixels`.
struct UiCanvas {
  glm::vec2 size{kReferenceWidth, kReferenceHeight};
  float pixelsPerUnit = 1.0f;
};
UiCanvas CanvasFor(glm::vec2 pixels);

// Carries a Text, Image, Slider or Button.
bool IsWidget(const GameObject& object);

// Reuses `out`'s storage: this runs every frame.
void LayoutUi(const Engine& engine, glm::vec2 windowPixels, std::vector<UiItem>& out);

}  // namespace tw
