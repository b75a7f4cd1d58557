#pragma once
// Draws the active widgets with Dear ImGui over the scene, in hierarchy order, and turns the
// pointer into Button::Press / Release and Slider::SetValue. The topmost widget under the pointer
// takes it; images take it too, so a dialog's panel shields what lies under it. Touch arrives as
// mouse events (SDL's default).

#include <SDL.h>

#include <vector>

#include "platform/ui_layout.h"

struct ImFont;

namespace tw {

class Engine;

class UiRenderer {
 public:
  UiRenderer(SDL_Window* window, void* glContext);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void ProcessEvent(const SDL_Event& event);
  // One UI frame over what is already drawn; presses and drags run their bindings here.
  void Draw(Engine& engine, bool showHelp);
  // The pointer is on a widget (or held on one): it is not steering.
  bool PointerOnWidget() const { return pointerOnWidget_; }

 private:
  void DrawWidgets();
  void Interact();
  void DrawHelp();

  ImFont* font_ = nullptr;
  std::vector<UiItem> items_;
  const void* heldButton_ = nullptr;
  bool pointerOnWidget_ = false;
};

}  // namespace tw
