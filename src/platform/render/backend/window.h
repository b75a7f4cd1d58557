#pragma once
// The game's SDL window with an OpenGL 3.3 core context, or an OpenGL ES 3.0 one as phones have:
// resizable, high-DPI aware, vsync. Offscreen it is a window of SDL's offscreen driver (EGL),
// needing no display at all.

#include <SDL.h>

#include <memory>
#include <string>

namespace tw {

enum class GlApi {
  Auto,     // desktop OpenGL 3.3 core, else OpenGL ES 3.0
  Desktop,  // OpenGL 3.3 core only
  Es,       // OpenGL ES 3.0 only
};

struct WindowSettings {
  int width = 1280;
  int height = 720;
  bool offscreen = false;
  bool vsync = true;
  GlApi api = GlApi::Auto;
};

class Window {
 public:
  // Null with `error` set when there is no display or no context of the asked-for API.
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
  // Gamepads and the motion sensor: opened once the first frame is on screen, since looking for
  // them takes a few milliseconds that the first frame need not wait for. Devices already there
  // then arrive as newly added ones. A failure only leaves the game without them.
  void OpenControllers();
  void WaitUntilDrawn();  // for timing: the frame's rendering is finished
  bool HasVsync() const { return vsync_; }
  bool IsEs() const { return es_; }
  // The first line of every shader the context compiles ("#version 330 core" or "300 es").
  const char* GlslVersion() const { return es_ ? "#version 300 es" : "#version 330 core"; }

 private:
  Window() = default;
  bool CreateContext(GlApi api, std::string& error);
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool vsync_ = false;
  bool es_ = false;
  bool controllers_ = false;
};

}  // namespace tw
