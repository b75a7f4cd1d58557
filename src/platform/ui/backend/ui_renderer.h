#pragma once
// The UI over the scene with Dear ImGui on the window's SDL and OpenGL: owns ImGui's context, its
// SDL backend and its drawing (ui_draw_gl.h), and runs the widgets' pass (ui_widgets.h) in each
// frame it draws.

#include <SDL.h>

#include <memory>

#include "platform/ui/backend/ui_widgets.h"

namespace tw {

class Engine;
class UiDrawGl;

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
  bool PointerOnWidget() const { return widgets_.PointerOnWidget(); }
  // Carried out at the next Draw, on the widgets as they are then.
  void QueueFocus(FocusCommand command) { widgets_.QueueFocus(command); }
  // As of the last Draw.
  const UiFocus& Focus() const { return widgets_.Focus(); }
  void SetHelp(HelpLines lines) { widgets_.SetHelp(std::move(lines)); }

 private:
  UiWidgets widgets_;
  std::unique_ptr<UiDrawGl> draw_;  // made once ImGui's context is
};

}  // namespace tw
