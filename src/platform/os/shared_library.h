#pragma once
// The file a library of SDL's family is loaded from, as each system names it (on Linux, its
// soname): the SDL loader's and the audio device's SDL2_mixer.

#include <string>
#include <string_view>

namespace tw {

inline std::string SdlFamilyLibrary(std::string_view name) {
#if defined(_WIN32)
  return std::string(name) + ".dll";
#elif defined(__APPLE__)
  return "lib" + std::string(name) + "-2.0.0.dylib";
#else
  return "lib" + std::string(name) + "-2.0.so.0";
#endif
}

}  // namespace tw
