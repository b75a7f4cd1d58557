#include "platform/render/backend/window.h"

#include <epoxy/gl.h>

#include "platform/core/log.h"

namespace tw {

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
  if (settings.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // A phone's accelerometer is read as a sensor, not as a joystick that would steer by itself.
  SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window);
  // With no display SDL falls back to a driver that shows nothing; a player asking for a
  // window (and not for that driver by name) has no screen to look at.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (!settings.offscreen && (driver == "offscreen" || driver == "dummy") &&
      !SDL_getenv("SDL_VIDEODRIVER")) {
    error = "SDL found no display and fell back to its " + driver + " driver";
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Offscreen pictures may keep a see-through sky (the icons); a window on screen has no use for
  // an alpha channel, and some desktops would show through it.
  if (settings.offscreen) SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  w->window_ = SDL_CreateWindow(
      "Tiltwing", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width, settings.height,
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  if (!w->CreateContext(settings.api, error)) return nullptr;
  w->vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!w->vsync_) SDL_GL_SetSwapInterval(0);  // some drivers (Xvfb) have no vsync
  Log(std::string("window: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
      ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", video driver " +
      SDL_GetCurrentVideoDriver());
  return w;
}

namespace {

SDL_GLContext TryContext(SDL_Window* window, bool es) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  return SDL_GL_CreateContext(window);
}

}  // namespace

bool Window::CreateContext(GlApi api, std::string& error) {
  if (api != GlApi::Es) context_ = TryContext(window_, false);
  if (!context_ && api != GlApi::Desktop) {
    if (api == GlApi::Auto)
      Log(std::string("window: no OpenGL 3.3 core (") + SDL_GetError() + "), trying OpenGL ES 3.0");
    context_ = TryContext(window_, true);
    es_ = context_ != nullptr;
  }
  if (!context_) {
    const char* wanted = api == GlApi::Es        ? "no OpenGL ES 3.0 context: "
                         : api == GlApi::Desktop ? "no OpenGL 3.3 core context: "
                                                 : "neither OpenGL 3.3 core nor OpenGL ES 3.0: ";
    error = wanted + std::string(SDL_GetError());
    return false;
  }
  return true;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::OpenControllers() {
  if (controllers_) return;
  controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0;
  if (!controllers_)
    LogError(std::string("window: no gamepads or motion sensor (") + SDL_GetError() + ")");
}

void Window::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::ToggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::Present() {
  SDL_GL_SwapWindow(window_);
  // A swap to a screen sends the frame to be drawn; offscreen it is a no-op, and frames never
  // waited for would pile up, unsent, one on another.
  glFlush();
}

void Window::WaitUntilDrawn() {
  glFinish();
}

}  // namespace tw
