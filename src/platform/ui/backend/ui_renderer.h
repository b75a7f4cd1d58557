#pragma once
// Draws the active widgets with Dear ImGui over the scene, in hierarchy order, and turns the
// pointer into Button::Press / Release and Slider::SetValue. The topmost widget under the pointer
// takes it; images take it too, so a dialog's panel shields what lies under it. Touch arrives as
// mouse events (SDL's default). The focus keys (ui_focus.h) run here too, at the same point of
// the frame as the pointer; the focused button is drawn outlined and brighter.

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_layout.h"

struct ImDrawList;
struct ImFont;

namespace tw {

class Engine;

class UiRenderer {
 public:
  // `glslVersion`: the context's shader version line (Window::GlslVersion).
  UiRenderer(SDL_Window* window, void* glContext, const char* glslVersion);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void ProcessEvent(const SDL_Event& event);
  // One UI frame over what is already drawn; presses and drags run their bindings here.
  void Draw(Engine& engine, bool showHelp);
  // The pointer is on a widget (or held on one): it is not steering.
  bool PointerOnWidget() const { return pointerOnWidget_; }
  // Carried out at the next Draw, on the widgets as they are then.
  void QueueFocus(FocusCommand command) { focusQueue_.push_back(command); }
  // As of the last Draw.
  const UiFocus& Focus() const { return focus_; }

 private:
  void Layout(Engine& engine);
  void ApplyFocusQueue(Engine& engine);
  void DrawWidgets();
  void DrawFocusRing(ImDrawList& draw);
  void Interact();
  void DrawHelp();
  void DrawNotice(const std::string& text);  // an engine message for the player, at the top
  // The ad networks' banners and full-screen ad, over the game. While a full-screen ad shows,
  // it alone takes the pointer and the focus keys: its close button, once that is up.
  void DrawAds(Engine& engine);
  void DrawBanners(Engine& engine, ImDrawList& draw);
  void DrawFullScreenAd(Engine& engine, ImDrawList& draw);

  ImFont* font_ = nullptr;
  std::vector<UiItem> items_;
  UiFocus focus_;
  std::vector<FocusCommand> focusQueue_;
  const void* heldButton_ = nullptr;
  const void* hoveredButton_ = nullptr;
  bool pointerOnWidget_ = false;
};

}  // namespace tw
