/*
 * Turns the command line into an Options value, or into one error message for the user.
 * ParseOptions walks the arguments once, left to right, and each branch takes its own values,
 * checks their range and stores them, so later code can rely on the limits set here. The first
 * problem ends the parse. A repeated option overwrites its earlier value, except --set and --ads,
 * which collect in order.
 */
#include "app/options.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/ads/ad_settings.h"
#include "state/recording.h"

namespace {

// Accepts a whole decimal number and nothing else: from_chars takes no leading space or plus sign,
// and the end check refuses leftovers, so "12x" fails. Empty and overflowing text fail through ec.
// After a failure `out` may still have changed ("12x" leaves 12 in it), so callers must not use it
// then.
bool ParseLong(const std::string& text, long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Lets a branch set the message and return false in one statement. A message built from `error`
// itself, as --ads does, is complete before the assignment here.
bool Refuse(std::string& error, const std::string& why) {
  error = why;
  return false;
}

// "WxH" in whole pixels, each side from 16 to 8192.
bool ParseSize(const std::string& text, int& width, int& height) {
  // "1280x720" splits at index 4 into 1280 and 720. A second x stays in the height's text and
  // fails there, and a capital X is not a separator.
  const size_t x = text.find('x');
  long w = 0, h = 0;
  if (x == std::string::npos || !ParseLong(text.substr(0, x), w) ||
      !ParseLong(text.substr(x + 1), h))
    return false;
  auto fits = [](long side) { return side >= 16 && side <= 8192; };
  if (!fits(w) || !fits(h)) return false;
  // Written only once both sides have passed, so a refused size leaves the caller's values alone.
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Longer than any key the game writes ("Mode2unlocklevelno"), short enough to show in a message.
constexpr size_t kMaxKeyLength = 64;

}  // namespace

// The defaults quoted in this text (60 fps, 1280x720, seed 1 and so on) are typed by hand and must
// be changed together with those in Options.
const char* UsageText() {
  return "usage: tiltwing [--headless] [options]\n"
         "  (no --headless)     play in a window; with --script or --frames the window shows\n"
         "                      them at the --fps rate, then closes\n"
         "  --headless          run the game loop with no window or audio device\n"
         "  --scene NAME|INDEX  first scene (default: build index 0)\n"
         "  --prefs PATH        progress store file (default: the user's data folder;\n"
         "                      :memory: keeps nothing)\n"
         "  --set KEY=INT       seed a progress value before the first scene (repeatable)\n"
         "  --frames N          run N frames (after the script, if one is given)\n"
         "  --script FILE       run a play script (see docs/play-scripts.md)\n"
         "  --log FILE          also write the debug log to FILE\n"
         "  --fps N             frame rate of scripts and --frames (default 60)\n"
         "  --size WxH          the window's size, or the offscreen frame's with --headless\n"
         "                      (default 1280x720)\n"
         "  --screenshot FILE   write a PNG of the last frame; with --headless it is drawn\n"
         "                      offscreen, with no display needed\n"
         "  --screenshot-size WxH\n"
         "                      scale the screenshot to WxH, smoothly: shrunk from a larger\n"
         "                      frame, its edges come out smooth\n"
         "  --bench-frames N    then draw N more frames and print their cost and the peak\n"
         "                      memory (offscreen with --headless)\n"
         "  --autopilot         the autopilot plays the level: headless, until its result\n"
         "                      dialog (exit 0 when completed, 1 when failed or too long);\n"
         "                      in a window, on and on as a demo\n"
         "  --autopilot novice  the same, flown like a beginner at the keyboard\n"
         "  --seed N            the novice's seed (default 1)\n"
         "  --render-scale F    draw the 3D world at F (0.25 to 1) of the window's size, the UI\n"
         "                      at full size (default 1)\n"
         "  --uncapped          free play in a window without vsync is not held to 120 fps\n"
         "  --gles              draw with OpenGL ES 3.0 as phones do (the default wherever\n"
         "                      desktop OpenGL 3.3 is missing)\n"
         "  --assets DIR        game data folder\n"
         "  --ads NETWORK.KEY=VALUE\n"
         "                      an ad network stand-in's setting for this run (repeatable):\n"
         "                      admob, audience, vexel, applovin, chartboost; fill, latency,\n"
         "                      fail, nofill, close, duration, cap (NETWORK.KIND.KEY for one "
         "kind);\n"
         "                      pacing.KEY for the interstitials' pacing: start, gap,\n"
         "                      firstlevel, breaks; pacing=0 for none\n"
         "  --ads-seed N        seed of the ad networks' fills (default 1)\n"
         "  --export-replay LEVEL best|last FILE\n"
         "                      write the level's best or last flight kept in the progress\n"
         "                      store as a play script (LEVEL: lesson1 to lesson6, classic1\n"
         "                      to classic15, challenge1 to challenge15, shuttle), then exit\n"
         "  --replay FILE       show the flight of a replay script in a window with the replay\n"
         "                      camera (with --headless: fly it as --script does)\n"
         "  --types             list the components scene data can use, with their fields\n"
         "                      and bindable operations, then exit\n"
         "  --version           print the game's version, then exit\n"
         "  --help, -h          print this help, then exit\n";
}

// TILTWING_VERSION has to be a string literal, as the compiler joins it with its neighbours.
const char* VersionText() {
  return "tiltwing " TILTWING_VERSION "\n";
}

// On failure `out` may be partly filled and should be dropped. --help and --version only set a
// flag and parsing goes on, so a bad argument after them is still an error.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next argument whatever it looks like and moves i past it. "--frames -1" therefore
    // reaches the range check of --frames instead of being read as another option. It captures
    // `arg` for the message and touches `into` only on success.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--version") {
      out.version = true;
    } else if (arg == "--autopilot") {
      out.autopilot = true;
      // The word is optional, so it is peeked at and consumed only when it is exactly "novice".
      // Any other word is left for the next round, where "--autopilot expert" ends as an unknown
      // option "expert".
      if (i + 1 < argc && std::string(argv[i + 1]) == "novice") {
        out.novice = true;
        ++i;
      }
    } else if (arg == "--seed") {
      if (!value(v)) return false;
      long seed = 0;
      // The upper bound keeps the cast to unsigned below from losing bits.
      if (!ParseLong(v, seed) || seed < 0 || seed > UINT32_MAX) {
        error = "--seed takes a whole number from 0, got \"" + v + "\"";
        return false;
      }
      out.seed = static_cast<unsigned>(seed);
    } else if (arg == "--uncapped") {
      out.uncapped = true;
    } else if (arg == "--render-scale") {
      if (!value(v)) return false;
      char* end = nullptr;
      const float scale = std::strtof(v.c_str(), &end);
      // Each part catches a different input: empty text would leave end on the terminator and look
      // fully read, *end finds leftovers such as "0.5x", and the negated range also refuses NaN,
      // for which both comparisons are false.
      if (v.empty() || *end != '\0' || !(scale >= 0.25f && scale <= 1.0f)) {
        error = "--render-scale takes a fraction from 0.25 to 1, got \"" + v + "\"";
        return false;
      }
      out.renderScale = scale;
    } else if (arg == "--gles") {
      out.gles = true;
    } else if (arg == "--types") {
      out.listTypes = true;
    } else if (arg == "--scene") {
      if (!value(out.scene)) return false;
      // An empty scene means build index 0 in Options, so an explicit empty name is refused
      // instead of silently becoming the default.
      if (out.scene.empty()) return Refuse(error, "--scene needs a scene name or build index");
    } else if (arg == "--prefs") {
      // An empty path would quietly mean the player's own store.
      if (!value(out.prefs)) return false;
      if (out.prefs.empty()) return Refuse(error, "--prefs needs a file, or :memory:");
    } else if (arg == "--script") {
      if (!value(out.script)) return false;
      if (out.script.empty()) return Refuse(error, "--script needs a file");
    } else if (arg == "--log") {
      if (!value(out.log)) return false;
    } else if (arg == "--screenshot") {
      if (!value(out.screenshot)) return false;
    } else if (arg == "--size" || arg == "--screenshot-size") {
      if (!value(v)) return false;
      // Both size options share this branch, and `shot` picks which pair of fields is filled.
      const bool shot = arg == "--screenshot-size";
      if (!ParseSize(v, shot ? out.shotWidth : out.width, shot ? out.shotHeight : out.height))
        return Refuse(error, arg + " takes WxH, each from 16 to 8192 pixels, got \"" + v + "\"");
    } else if (arg == "--bench-frames") {
      if (!value(v)) return false;
      // Zero is refused because 0 in Options means that no benchmark was asked for.
      if (!ParseLong(v, out.benchFrames) || out.benchFrames < 1) {
        error = "--bench-frames takes a whole number of frames above 0, got \"" + v + "\"";
        return false;
      }
    } else if (arg == "--assets") {
      if (!value(out.assets)) return false;
    } else if (arg == "--ads") {
      if (!value(v)) return false;
      // A throwaway object, used only to check the text while a usage error can still be reported.
      // The text itself is stored, to be applied later.
      tw::AdSettings check;
      if (!check.Assign(v, error)) return Refuse(error, "--ads: " + error);
      out.ads.push_back(v);
    } else if (arg == "--ads-seed") {
      if (!value(v)) return false;
      if (!ParseLong(v, out.adsSeed) || out.adsSeed < 0) {
        error = "--ads-seed takes a whole number of 0 or more, got \"" + v + "\"";
        return false;
      }
    } else if (arg == "--export-replay") {
      // The three values sit at i+1 to i+3, so i+3 must still be inside argv. With
      // "--export-replay lesson1 best out.txt" as the whole line, i is 1 and argc is 5, which just
      // fits.
      if (i + 3 >= argc) return Refuse(error, "--export-replay needs LEVEL best|last FILE");
      out.exportLevel = argv[++i];
      out.exportWhich = argv[++i];
      out.exportFile = argv[++i];
      // Only filled to satisfy ParseLevelName. The level is kept as text.
      int mode = 0, level = 0;
      if (!ParseLevelName(out.exportLevel, mode, level))
        return Refuse(error, "--export-replay: no level \"" + out.exportLevel.substr(0, 40) +
                                 "\" (lesson1 to lesson6, classic1 to classic15, challenge1 to "
                                 "challenge15, shuttle)");
      if (out.exportWhich != "best" && out.exportWhich != "last")
        return Refuse(error, "--export-replay takes best or last, got \"" +
                                 out.exportWhich.substr(0, 40) + "\"");
      if (out.exportFile.empty()) return Refuse(error, "--export-replay needs a file to write");
    } else if (arg == "--replay") {
      if (!value(out.replay)) return false;
      if (out.replay.empty()) return Refuse(error, "--replay needs a file");
    } else if (arg == "--set") {
      if (!value(v)) return false;
      size_t eq = v.find('=');
      long n = 0;
      // Splits at the first '=': "Mode2unlocklevelno=4" gives eq 18 and n 4. "A=B=3" is refused
      // because "B=3" is no number, and eq 0 means an empty key. The 32-bit limits make the cast
      // to int below exact.
      if (eq == std::string::npos || eq == 0 || !ParseLong(v.substr(eq + 1), n) || n < INT32_MIN ||
          n > INT32_MAX) {
        error = "--set takes KEY=INT, got \"" + v.substr(0, kMaxKeyLength) + "\"";
        return false;
      }
      // eq is also the key's length, so a key of exactly 64 characters still passes.
      if (eq > kMaxKeyLength)
        return Refuse(error, "--set: a key is at most " + std::to_string(kMaxKeyLength) +
                                 " characters, got " + std::to_string(eq));
      // Repeated keys are all kept, in the order given.
      out.sets.emplace_back(v.substr(0, eq), static_cast<int>(n));
    } else if (arg == "--frames") {
      if (!value(v)) return false;
      // Zero is a valid request. Negative numbers are refused, which also keeps -1 free to mean
      // "not given".
      if (!ParseLong(v, out.frames) || out.frames < 0) {
        error = "--frames takes a whole number of frames, got \"" + v + "\"";
        return false;
      }
    } else if (arg == "--fps") {
      if (!value(v)) return false;
      long fps = 0;
      // At least 1, because the window code divides by this value.
      if (!ParseLong(v, fps) || fps < 1 || fps > 1000) {
        error = "--fps takes a frame rate from 1 to 1000, got \"" + v + "\"";
        return false;
      }
      out.fps = static_cast<int>(fps);
    } else {
      error = "unknown option \"" + arg + "\"";
      return false;
    }
  }
  // Checked after the loop, so the order of the two options makes no difference.
  if (!out.replay.empty() && !out.script.empty())
    return Refuse(error, "--replay and --script each name a play script: give one of them");
  return true;
}
