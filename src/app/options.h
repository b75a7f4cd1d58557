#pragma once
// Command-line options of the game.

#include <string>
#include <utility>
#include <vector>

struct Options {
  bool headless = false;
  bool help = false;
  bool listTypes = false;  // print what scene data can name, then exit
  std::string scene;       // name or build index; empty: build index 0
  std::string prefs;       // empty: the user's data folder; ":memory:" keeps nothing
  std::vector<std::pair<std::string, int>> sets;
  long frames = -1;  // -1: not given
  std::string script;
  std::string log;
  int fps = 60;
  std::string screenshot;    // a PNG of the last frame; with headless, drawn offscreen
  long benchFrames = 0;      // > 0: draw that many more frames and print their cost
  float renderScale = 1.0f;  // of the 3D pass against the window; the UI is always full size
  bool uncapped = false;     // free play not held to 120 fps without vsync (for measuring)
  bool gles = false;    // draw with OpenGL ES 3.0, as phones do (the default without desktop GL)
  bool novice = false;  // --autopilot novice: it flies like a beginner (autopilot/novice_pilot.h)
  unsigned seed = 1;
  bool autopilot = false;  // the autopilot flies: headless to the level's result, else a demo
  std::string assets = TILTWING_ASSETS_DIR;
  std::vector<std::string> ads;  // NETWORK.KEY=VALUE over assets/ads.json, checked when parsed
  long adsSeed = 1;              // the ad networks' fills replay with the same seed
};

// False with `error` set on a usage error.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* UsageText();
