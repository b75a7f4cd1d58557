#include "app/driver.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/game_types.h"
#include "app/window_loop.h"
#include "autopilot/autopilot.h"
#include "platform/ads/ad_networks.h"
#include "platform/audio/audio_device.h"
#include "platform/core/engine_host.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/os/browser.h"
#include "platform/store/sqlite_prefs.h"
#include "play/play_script.h"
#include "play/replay_director.h"
#include "play/replay_script.h"
#include "state/recording.h"

namespace {

constexpr long kDefaultHeadlessFrames = 600;  // ten seconds of play when nothing else is asked

int ResolveScene(const tw::SceneManager& scenes, const std::string& scene) {
  if (scene.empty()) return 0;
  int index = -1;
  auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
  if (ec == std::errc() && end == scene.data() + scene.size())
    return index >= 0 && index < static_cast<int>(scenes.BuildList().size()) ? index : -1;
  return scenes.IndexOf(scene);
}

// Longer than any level takes; set-up dialogs count too, since frames run while time is frozen.
constexpr double kAutopilotGameSeconds = 900.0;

// Headless frames of one physics step each: nothing in between is drawn, so nothing is lost.
int FlyToResult(tw::EngineHost& engine, Autopilot& pilot) {
  const long limit = std::lround(kAutopilotGameSeconds / tw::Time::kFixedDelta);
  long frames = 0;
  const auto start = std::chrono::steady_clock::now();
  while (pilot.Outcome() == LevelOutcome::None && frames < limit) {
    engine.Frame(tw::Time::kFixedDelta);
    ++frames;
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double seconds = engine.GetTime().time;
  const std::string account = pilot.Account();
  const std::string why = account.empty() ? "" : ": " + account;
  switch (pilot.Outcome()) {
    case LevelOutcome::Completed:
      std::cout << "tiltwing: autopilot completed the level in " << seconds << " s of game time ("
                << frames << " frames, " << wall * 1000.0 << " ms of wall time)\n";
      return 0;
    case LevelOutcome::Failed:
      std::cout << "tiltwing: autopilot failed the level after " << seconds << " s" << why << "\n";
      return 1;
    case LevelOutcome::TimedOut:
      std::cout << "tiltwing: autopilot ran out of time after " << seconds << " s" << why << "\n";
      return 1;
    case LevelOutcome::None:
      break;
  }
  std::cout << "tiltwing: autopilot saw no result in " << frames << " frames" << why << "\n";
  return 1;
}

// A store in a folder that does not exist, or under a name the system cannot open, could not
// keep anything: a run that saves nothing must not look like one that did.
bool PrefsPathUsable(const std::string& prefs, std::string& error) {
  if (prefs.empty() || prefs == ":memory:") return true;
  // The store's longest side file ("-wal" moved aside) must fit as well.
  for (const std::string& name : {prefs, prefs + ".orphan-wal"}) {
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0 || (errno != ENAMETOOLONG && errno != ELOOP)) continue;
    error = "--prefs " + (prefs.size() > 60 ? prefs.substr(0, 60) + "..." : prefs) + " (" +
            std::to_string(prefs.size()) + " characters): " +
            (errno == ELOOP ? "its symbolic links go round in a loop"
                            : "the name is too long for the system");
    return false;
  }
  const std::filesystem::path folder = std::filesystem::path(prefs).parent_path();
  if (std::error_code ec; folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
  error = "--prefs " + prefs + ": the folder " + folder.string() + " does not exist";
  return false;
}

// The ad networks' stand-ins: the shipped settings, then this run's own. Headless, nobody is there
// to close an ad, so it ends by itself.
bool ConfigureAds(tw::AdNetworks& ads, const Options& options) {
  std::string error;
  const std::string file = options.assets + "/ads.json";
  // (An --assets name too long for the system has no settings file either: the build list then
  // says what is wrong.)
  if (std::error_code ec; std::filesystem::exists(file, ec) && !ads.Settings().Load(file, error)) {
    std::cerr << "tiltwing: " << error << "\n";
    return false;
  }
  for (const std::string& assignment : options.ads) ads.Settings().Assign(assignment, error);
  ads.Seed(static_cast<uint64_t>(options.adsSeed));
  ads.SetEndsByItself(options.headless);
  return true;
}

// --export-replay: the flight the store keeps for the level, as a play script.
int ExportReplay(tw::Prefs& prefs, const Options& options) {
  int mode = 0, level = 0;
  ParseLevelName(options.exportLevel, mode, level);
  const std::string name = RecordingName(options.exportWhich, mode, level);
  const std::optional<Recording> flight = FindRecordedFlight(prefs, name);
  if (!flight) {
    std::cerr << "tiltwing: no " << options.exportWhich << " flight of " << options.exportLevel
              << " is kept in the progress store\n";
    return 1;
  }
  if (!tw::WriteTextFile(options.exportFile, ReplayScript(*flight))) {
    std::cerr << "tiltwing: cannot write " << options.exportFile << "\n";
    return 2;
  }
  std::cout << "tiltwing: wrote the " << options.exportWhich << " flight of " << flight->Title()
            << " to " << options.exportFile << "\n";
  return 0;
}

// --replay in a window: the flight from its start, until the viewer's Back or the window closes.
int ShowReplay(tw::EngineHost& engine, GameWindow& window, ReplayDirector& replays,
               const Recording& flight) {
  std::string error;
  if (!replays.Begin(flight, error)) {
    std::cerr << "tiltwing: " << error << "\n";
    return 2;
  }
  tw::Log("replay: showing " + flight.Title() + " (" + std::to_string(flight.steps) + " steps)");
  replays.RunTo(1);
  window.PlayUntilClosed([&engine, &replays](double seconds) {
    replays.Frame(seconds);
    if (!replays.Active()) engine.RequestQuit();
  });
  return 0;
}

void ReportNoWindow(const std::string& why) {
  std::cerr << "tiltwing: no display to open a window on (" << why << ").\n"
            << "tiltwing: run with --headless (add --screenshot FILE to render offscreen), or in "
               "a virtual X server: xvfb-run -a tiltwing ...\n";
}

}  // namespace

int RunGame(const Options& given, FrameBench bench) {
  Options options = given;
  // Headless, a replay script is flown as any script is.
  if (!options.replay.empty() && options.headless)
    options.script = std::exchange(options.replay, "");
  // Kept for a play script's `expect log` only: a game played for hours keeps no lines.
  std::vector<std::string> logLines;
  const int sink = options.script.empty() ? 0 : tw::AddLogSink([&logLines](std::string_view line) {
    logLines.emplace_back(line);
  });
  struct SinkGuard {
    int id;
    ~SinkGuard() {
      if (id) tw::RemoveLogSink(id);
    }
  } guard{sink};

  if (!options.log.empty() && !tw::LogToFile(options.log)) {
    std::cerr << "tiltwing: cannot write the log file " << options.log << "\n";
    return 2;
  }
  Script script;
  std::string error;
  if (!options.script.empty() && !ReadScript(options.script, script, error)) {
    std::cerr << "tiltwing: " << error << "\n";
    return 2;
  }

  if (!PrefsPathUsable(options.prefs, error)) {
    std::cerr << "tiltwing: " << error << "\n";
    return 2;
  }

  RegisterGameTypes();
  tw::SetLinksLogOnly(options.headless);
  // Declared before the engine so it outlives it and sources close first; opened once the window
  // is there, so a machine with no display hears nothing of the sound card's probing. Headless
  // runs open none: sources keep their state without one, and nothing waits on an audio thread.
  std::optional<tw::AudioDevice> audio;
  tw::EngineHost engine;
  std::unique_ptr<tw::Prefs> prefs =
      tw::SqlitePrefs::Open(options.prefs.empty() ? tw::DefaultPrefsPath() : options.prefs, error);
  if (!prefs) {
    std::cerr << "tiltwing: " << error << "\n";
    return 2;
  }
  engine.SetPrefs(std::move(prefs));
  for (const auto& [key, value] : options.sets) engine.GetPrefs().SetInt(key, value);
  if (!options.exportFile.empty()) return ExportReplay(engine.GetPrefs(), options);
  Recording shown;
  if (!options.replay.empty() && !ReadReplayScript(options.replay, shown, error)) {
    std::cerr << "tiltwing: " << error << "\n";
    return 2;
  }
  if (!ConfigureAds(engine.Ads(), options)) return 2;

  std::unique_ptr<GameWindow> window;
  if (WantsWindow(options)) {
    if (!GameWindow::LoadModule(error)) {  // a broken installation, not a missing display
      std::cerr << "tiltwing: " << error << "\n";
      return 2;
    }
    window = GameWindow::Open(engine, options, error);
    if (!window) {
      ReportNoWindow(error);
      return 2;
    }
  }
  // The sound output opens once the first frame is on screen: finding a sound card takes longer
  // than the rest of start-up. Sources already playing then start on it.
  if (!options.headless) window->WhenFirstFramePresented([&audio] { audio.emplace(); });

  if (!engine.Scenes().LoadBuildList(options.assets)) return 2;
  ScriptRunner runner(engine, 1.0 / options.fps, logLines, std::cout);
  // In a window every frame goes through the replays: watching a flight again, a crash's
  // instant replay, a replay script shown.
  runner.UseReplays(!options.headless);
  ReplayDirector& replays = runner.Replays();
  if (!options.replay.empty()) return ShowReplay(engine, *window, replays, shown);
  int first = ResolveScene(engine.Scenes(), options.scene);
  if (first < 0) {
    std::cerr << "tiltwing: no scene \"" << options.scene << "\" in the build list\n";
    return 2;
  }
  if (!engine.Scenes().LoadNow(engine, first)) return 2;

  if (options.autopilot) {
    Autopilot& pilot = EnsureAutopilot(engine);
    pilot.demo = !options.headless;
    if (options.novice) pilot.FlyAsNovice(options.seed);
    if (options.headless && options.script.empty() && options.frames < 0)
      return FlyToResult(engine, pilot);
  }
  if (!options.script.empty()) {
    ScriptRunner::Result result = runner.Run(script);
    if (result != ScriptRunner::kPassed) return result;
  }
  long frames = options.frames;
  const bool freePlay = frames < 0 && options.script.empty() && !options.headless;
  if (frames < 0) frames = options.script.empty() && options.headless ? kDefaultHeadlessFrames : 0;
  if (freePlay)
    window->PlayUntilClosed([&replays](double seconds) { replays.Frame(seconds); });
  else
    runner.RunFrames(frames);
  if (!options.screenshot.empty() && !window->Screenshot(options.screenshot)) return 2;
  if (options.benchFrames > 0) bench(*window, options.benchFrames, std::cout);
  if (!options.script.empty())
    std::cout << options.script << ": passed (" << script.commands.size() << " commands, "
              << runner.FramesRun() << " frames)\n";
  else if (!freePlay)
    std::cout << "tiltwing: ran " << runner.FramesRun() << " frames of scene \""
              << engine.Scenes().ActiveName() << "\"\n";
  return 0;
}

void PrintComponentTypes(std::ostream& out) {
  RegisterGameTypes();
  for (const tw::ComponentType* type : tw::TypeRegistry::Global().All()) {
    out << type->Name() << "\n";
    for (const tw::FieldInfo& f : type->Fields())
      out << "  " << f.name << ": " << f.typeName() << "\n";
    for (const tw::OperationInfo& op : type->Operations())
      out << "  " << op.name << "(" << (op.arg == tw::ArgKind::None ? "" : tw::ArgKindName(op.arg))
          << ")\n";
  }
}
