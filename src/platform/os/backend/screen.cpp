#include "platform/os/screen.h"

#include <SDL.h>

namespace tw {

namespace {
int sleepTimeout = 0;  // 0: the system's own setting
}

void SetSleepTimeout(int seconds) {
  sleepTimeout = seconds;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (seconds == kNeverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

int SleepTimeout() {
  return sleepTimeout;
}

}  // namespace tw
