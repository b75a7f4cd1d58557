// The executable's side of the window: the window module is loaded when a window is first wanted.
#include <chrono>

#include "app/install_layout.h"
#include "app/window_loop.h"
#include "platform/os/backend/sdl_library.h"  // OpenSharedLibrary

namespace {

// Taken while the program starts up, so first-frame times count from (nearly) exec.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

}  // namespace

bool WantsWindow(const Options& options) {
  return !options.headless || !options.screenshot.empty() || options.benchFrames > 0;
}

namespace {
OpenWindowFunction openWindow = nullptr;
}  // namespace

bool GameWindow::LoadModule(std::string& error) {
  if (openWindow) return true;
  const std::string path = WindowModulePath();
  std::string why;
  void* module = tw::OpenSharedLibrary(path.c_str(), why);
  if (module)
    openWindow =
        reinterpret_cast<OpenWindowFunction>(tw::SharedLibrarySymbol(module, kOpenWindowSymbol));
  if (!openWindow) {
    error = "cannot load the window module " + path + " (" +
            (module ? std::string("no ") + kOpenWindowSymbol : why) + ")";
    return false;
  }
  return true;
}

std::unique_ptr<GameWindow> GameWindow::Open(tw::EngineHost& engine, const Options& options,
                                             std::string& error) {
  if (!LoadModule(error)) return nullptr;
  return std::unique_ptr<GameWindow>(openWindow(engine, options, error, kProgramStart));
}
