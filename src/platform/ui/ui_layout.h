#pragma once
// Screen rectangles of the active widgets (Text, Image, Slider, Button), in hierarchy order:
// later ones draw on top. See ui_rect.h for the rules. Dialogs waiting their turn, and hints while
// a dialog is on screen, are left out (dialog.h): what is not laid out is neither drawn nor
// reached by the pointer or the focus keys.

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
  // A WorldMarker held at the screen's edge: the unit direction to its point, x right, y down.
  // Zero for every other widget, and for a marker on screen.
  glm::vec2 pointing{0.0f};
};

// The whole window in reference units, and pixels per unit, for a window of `pixels`.
struct UiCanvas {
  glm::vec2 size{kReferenceWidth, kReferenceHeight};
  float pixelsPerUnit = 1.0f;
};
UiCanvas CanvasFor(glm::vec2 pixels);

// Carries a Text, Image, Slider, Button, WorldMarker or Horizon.
bool IsWidget(const GameObject& object);

// Reuses `out`'s storage: this runs every frame.
void LayoutUi(const Engine& engine, glm::vec2 windowPixels, std::vector<UiItem>& out);

}  // namespace tw
