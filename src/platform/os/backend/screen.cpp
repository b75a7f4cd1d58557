#include "platform/os/screen.h"

#include "platform/os/backend/sdl_library.h"

namespace tw {

namespace {
int sleepTimeout = 0;  // 0: the system's own setting
}

void SetSleepTimeout(int seconds) {
  sleepTimeout = seconds;
  // No window without SDL: a headless run does not load it for this.
  const SdlLibrary* sdl = LoadedSdl();
  if (!sdl || sdl->WasInit(SDL_INIT_VIDEO) == 0) return;
  if (seconds == kNeverSleep)
    sdl->DisableScreenSaver();
  else
    sdl->EnableScreenSaver();
}

int SleepTimeout() {
  return sleepTimeout;
}

}  // namespace tw
