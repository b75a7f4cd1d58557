#pragma once
// Command-line options of the game.

#include <string>
#include <utility>
#include <vector>

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;    // print the game's version, then exit
  bool listTypes = false;  // print what scene data can name, then exit
  std::string scene;       // name or build index; empty: build index 0
  std::string prefs;       // empty: the user's data folder; ":memory:" keeps nothing
  std::vector<std::pair<std::string, int>> sets;
  long frames = -1;  // -1: not given
  std::string script;
  std::string log;
  int fps = 60;
  int width = 1280, height = 720;     // of the window, or of the offscreen frame with headless
  std::string screenshot;             // a PNG of the last frame; with headless, drawn offscreen
  int shotWidth = 0, shotHeight = 0;  // the screenshot scaled to this size; 0: the frame's size
  long benchFrames = 0;               // > 0: draw that many more frames and print their cost
  float renderScale = 1.0f;  // of the 3D pass against the window; the UI is always full size
  bool uncapped = false;     // free play not held to 120 fps without vsync (for measuring)
  bool gles = false;    // draw with OpenGL ES 3.0, as phones do (the default without desktop GL)
  bool novice = false;  // --autopilot novice: it flies like a beginner (autopilot/novice_pilot.h)
  unsigned seed = 1;
  bool autopilot = false;        // the autopilot flies: headless to the level's result, else a demo
  std::string assets;            // empty: found by GameDataFolder (app/install_layout.h)
  std::vector<std::string> ads;  // NETWORK.KEY=VALUE over assets/ads.json, checked when parsed
  long adsSeed = 1;              // the ad networks' fills replay with the same seed
  // --export-replay LEVEL best|last FILE: the level's kept flight written as a play script.
  std::string exportLevel, exportWhich, exportFile;
  std::string replay;  // --replay FILE: a replay script shown in a window
};

// False with `error` set on a usage error.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* UsageText();
// "tiltwing 1.2.3": the project's version, as the package and the man page give it.
const char* VersionText();
