/*
 * Loads SDL at run time and hands out one table of its functions, shared by the whole process.
 * LoadSdl and LoadedSdl both go through Open, which fills the table on the first success and
 * returns that same table from then on; callers get a pointer into static storage and free
 * nothing. The differences between systems stay in the two functions at the top.
 */
#include "platform/os/backend/sdl_library.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace tw {

#if defined(_WIN32)
void* OpenSharedLibrary(const char* name, std::string& error, bool onlyIfLoaded) {
  HMODULE module = onlyIfLoaded ? GetModuleHandleA(name) : LoadLibraryA(name);
  if (!module) error = std::string(name) + ": error " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(module);
}
void* SharedLibrarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
#else
void* OpenSharedLibrary(const char* name, std::string& error, bool onlyIfLoaded) {
  // Never closed: SDL's threads may still run in it.
  void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL | (onlyIfLoaded ? RTLD_NOLOAD : 0));
  if (!library) {
    // dlerror can return null, and a std::string must not be built from null.
    const char* why = dlerror();
    error = why ? why : std::string(name) + ": not loaded";
  }
  return library;
}
void* SharedLibrarySymbol(void* library, const char* name) {
  return dlsym(library, name);
}
#endif

namespace {

struct Loaded {
  bool tried = false;
  bool ok = false;
  std::string error;
  SdlLibrary sdl;
};

Loaded& Libraries() {
  static Loaded loaded;
  return loaded;
}

bool FindAll(void* library, SdlLibrary& sdl, std::string& error) {
  // The lookups go on after a miss, but Complete then stays false, so Open does not hand out a
  // table with null entries.
  SymbolFinder symbols(library, kSdlLibrary.c_str(), error);
  symbols.Find(sdl.InitSubSystem, "SDL_InitSubSystem");
  symbols.Find(sdl.QuitSubSystem, "SDL_QuitSubSystem");
  symbols.Find(sdl.WasInit, "SDL_WasInit");
  symbols.Find(sdl.GetError, "SDL_GetError");
  symbols.Find(sdl.SetHintWithPriority, "SDL_SetHintWithPriority");
  symbols.Find(sdl.ResetHint, "SDL_ResetHint");
  symbols.Find(sdl.GetCurrentAudioDriver, "SDL_GetCurrentAudioDriver");
  symbols.Find(sdl.RWFromConstMem, "SDL_RWFromConstMem");
  symbols.Find(sdl.OpenURL, "SDL_OpenURL");
  symbols.Find(sdl.DisableScreenSaver, "SDL_DisableScreenSaver");
  symbols.Find(sdl.EnableScreenSaver, "SDL_EnableScreenSaver");
  symbols.Find(sdl.GetPrefPath, "SDL_GetPrefPath");
  symbols.Find(sdl.free, "SDL_free");
  return symbols.Complete();
}

const SdlLibrary* Open(bool onlyIfLoaded, std::string& error) {
  Loaded& state = Libraries();
  if (state.ok) return &state.sdl;
  // A failed load is not tried again; its stored reason is repeated. The onlyIfLoaded query skips
  // this, as another part of the process may have loaded SDL since.
  if (state.tried && !onlyIfLoaded) {
    error = state.error;
    return nullptr;
  }
  void* library = OpenSharedLibrary(kSdlLibrary.c_str(), error, onlyIfLoaded);
  if (!library) {
    // Not being loaded yet is no failure: recording it would make a later LoadSdl give up without
    // trying.
    if (!onlyIfLoaded) {
      state.tried = true;
      state.error = error;
    }
    return nullptr;
  }
  state.ok = FindAll(library, state.sdl, error);
  if (!state.ok) {
    state.tried = true;
    state.error = error;
    return nullptr;
  }
  return &state.sdl;
}

}  // namespace

const SdlLibrary* LoadSdl(std::string& error) {
  return Open(false, error);
}

const SdlLibrary* LoadedSdl() {
  std::string ignored;
  return Open(true, ignored);
}

}  // namespace tw
