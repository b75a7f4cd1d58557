#pragma once
// The game's SDL window with an OpenGL 3.3 core context: resizable, high-DPI aware, vsync.
// Offscreen it is a window of SDL's offscreen driver (EGL), needing no display at all.

#include <SDL.h>

#include <memory>
#include <string>

namespace tw {

struct WindowSettings {
  int width = 1280;
  int height = 720;
  bool offscreen = false;
  bool vsync = true;
};

class Window {
 public:
  // Null with `error` set when there is no display or no OpenGL 3.3.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Handle() const { return window_; }
  void* GlContext() const { return context_; }
  // The framebuffer's pixels, which exceed the window's size on high-DPI screens.
  void DrawableSize(int& width, int& height) const;
  void ToggleFullscreen();
  void Present();
  void WaitUntilDrawn();  // for timing: the frame's rendering is finished
  bool HasVsync() const { return vsync_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool vsync_ = false;
};

}  // namespace tw
