#pragma once
// SDL2's functions the engine calls outside the window (the audio device, links, the screen saver,
// the per-user data folder), looked up in SDL's shared library: the game's executable is not
// linked with SDL. The window module (tiltwing_window.so, see app/window_loop.h) brings SDL in when
// a window opens; a headless run loads it only if it asks SDL something (the default progress
// store's folder), so it does not pay at every start for SDL and the forty-odd libraries under it
// (X11, Wayland, PulseAudio, ALSA, D-Bus, systemd...).

#include <SDL.h>

#include <string>

#include "platform/os/shared_library.h"

namespace tw {

struct SdlLibrary {
  decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&::SDL_WasInit) WasInit = nullptr;
  decltype(&::SDL_GetError) GetError = nullptr;
  decltype(&::SDL_SetHintWithPriority) SetHintWithPriority = nullptr;
  decltype(&::SDL_ResetHint) ResetHint = nullptr;
  decltype(&::SDL_GetCurrentAudioDriver) GetCurrentAudioDriver = nullptr;
  decltype(&::SDL_RWFromConstMem) RWFromConstMem = nullptr;
  decltype(&::SDL_OpenURL) OpenURL = nullptr;
  decltype(&::SDL_DisableScreenSaver) DisableScreenSaver = nullptr;
  decltype(&::SDL_EnableScreenSaver) EnableScreenSaver = nullptr;
  decltype(&::SDL_GetPrefPath) GetPrefPath = nullptr;
  decltype(&::SDL_free) free = nullptr;
};

// The shared library SDL is loaded from.
inline const std::string kSdlLibrary = SdlFamilyLibrary("SDL2");

// SDL, loaded now if the process has not loaded it yet; null, with the reason in `error`, when it
// cannot be loaded.
const SdlLibrary* LoadSdl(std::string& error);
// SDL if the process has already loaded it (a window is open), without loading it; else null.
const SdlLibrary* LoadedSdl();

// A shared library and its functions, for the libraries the game loads only when it needs them
// (SDL here, SDL2_mixer for the audio device). Null, with the reason in `error`, when it cannot be
// opened; `onlyIfLoaded` opens it only when the process already has it.
void* OpenSharedLibrary(const char* name, std::string& error, bool onlyIfLoaded = false);
void* SharedLibrarySymbol(void* library, const char* name);

// Looks the functions of a library up one by one: each `Find(function, "symbol")` fills one in,
// and the first that is missing is named in `error`.
class SymbolFinder {
 public:
  SymbolFinder(void* library, const char* libraryName, std::string& error)
      : library_(library), libraryName_(libraryName), error_(error) {}
  template <typename Function>
  void Find(Function& function, const char* symbol) {
    function = reinterpret_cast<Function>(SharedLibrarySymbol(library_, symbol));
    if (!function && complete_) {
      error_ = std::string("no ") + symbol + " in " + libraryName_;
      complete_ = false;
    }
  }
  bool Complete() const { return complete_; }

 private:
  void* library_;
  const char* libraryName_;
  std::string& error_;
  bool complete_ = true;
};

}  // namespace tw
