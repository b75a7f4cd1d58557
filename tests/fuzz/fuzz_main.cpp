// Seeded mutation fuzzing of what the game reads from outside: the scene loader, the play-script
// reader, the ad settings file, the progress store's rows and the command line, over the shipped
// scenes, templates, scripts and settings and a set of usual command lines. Every mutated input
// must be taken or refused with an error that says where (its file, object and field; its
// setting; its option); no crash, no hang, no error that slipped through a check of ours
// (nlohmann's own "malformed scene data").
//
//   tiltwing_fuzz scene|script|ads|store|cli SOURCE_DIR [--seconds S] [--count N] [--seed N]
//
// It stops after S seconds or N inputs, whichever comes first, and prints what it saw.

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "app/driver.h"
#include "app/game_types.h"
#include "app/install_layout.h"
#include "app/options.h"
#include "platform/ads/ad_settings.h"
#include "platform/core/engine_host.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/store/sqlite_prefs.h"
#include "play/play_script.h"
#include "state/recording.h"

namespace fs = std::filesystem;

namespace {

// ---- mutations ----

class Mutator {
 public:
  explicit Mutator(unsigned seed) : rng_(seed) {}

  std::string Mutate(std::string text) {
    const int count = Below(4) ? 1 : 2 + Below(3);
    for (int i = 0; i < count && !text.empty(); ++i) MutateOnce(text);
    return text;
  }

 private:
  struct Token {
    enum Kind { kNone, kText, kNumber, kLiteral, kValue } kind = kNone;  // kValue: any of them
    size_t begin = 0, end = 0;
  };

  // A random JSON text, number or literal of `text` of the kind asked for.
  Token PickToken(const std::string& text, Token::Kind want) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < text.size();) {
      const char c = text[i];
      Token t;
      t.begin = i;
      if (c == '"') {
        size_t j = i + 1;
        while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
        t.kind = Token::kText;
        t.end = std::min(j + 1, text.size());
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        t.kind = Token::kNumber;
        t.end = text.find_first_not_of("0123456789.eE+-", i);
      } else if (c == 't' || c == 'f' || c == 'n') {
        t.kind = Token::kLiteral;
        t.end = text.find_first_not_of("truefalsn", i);
      } else {
        ++i;
        continue;
      }
      if (t.end == std::string::npos) t.end = text.size();
      i = t.end;
      const size_t next = text.find_first_not_of(" \t\n\r", t.end);
      const bool key = t.kind == Token::kText && next != std::string::npos && text[next] == ':';
      if (t.kind == want || (want == Token::kValue && !key)) tokens.push_back(t);
    }
    return tokens.empty() ? Token{} : tokens[Below(tokens.size())];
  }

  size_t Below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng_) : 0; }

  // A position in `text` just before a character of `set`, or npos.
  size_t Near(const std::string& text, const char* set) {
    size_t from = Below(text.size());
    size_t at = text.find_first_of(set, from);
    return at == std::string::npos ? text.find_first_of(set) : at;
  }

  void MutateOnce(std::string& text) {
    static const char* const kNumbers[] = {"0",   "-1",   "1e39",       "-1e39",       "1e308",
                                           "0.5", "1.9",  "4294967296", "-2147483649", "1e-45",
                                           "-0",  "1e30", "100000",     "9e18"};
    static const char* const kValues[] = {"null",   "true",        "[]",     "{}",
                                          "[1, 2]", "\"x\"",       "[[[]]]", "{\"name\": \"N\"}",
                                          "\"\"",   "[1, 2, 3, 4]"};
    static const char kBytes[] = "[]{}\",:0123456789-+eE. \n#\\/truefalsnul";
    // Mostly changes that keep the text well-formed, so that the loader's checks are reached.
    static const int kWeighted[] = {0, 0, 0, 0, 4, 4, 4, 4, 5, 5, 5, 5, 6, 1, 2, 3, 7, 8};
    switch (kWeighted[Below(std::size(kWeighted))]) {
      case 0: {  // a number becomes an awkward one
        Token t = PickToken(text, Token::kNumber);
        if (t.kind == Token::kNone) return;
        text.replace(t.begin, t.end - t.begin, kNumbers[Below(std::size(kNumbers))]);
        break;
      }
      case 1:  // a span goes
        text.erase(Below(text.size()), 1 + Below(24));
        break;
      case 2:  // a byte comes in
        text.insert(Below(text.size() + 1), 1, kBytes[Below(sizeof(kBytes) - 1)]);
        break;
      case 3: {  // a span is repeated: duplicate keys, longer lists, more objects
        size_t at = Below(text.size());
        std::string span = text.substr(at, 1 + Below(400));
        text.insert(Below(text.size() + 1), span);
        break;
      }
      case 4: {  // a value of one type becomes one of another
        Token t = PickToken(text, Token::kValue);
        if (t.kind == Token::kNone) return;
        text.replace(t.begin, t.end - t.begin, kValues[Below(std::size(kValues))]);
        break;
      }
      case 5: {  // a text is swapped for another text of the file: field names, types, paths
        Token a = PickToken(text, Token::kText), b = PickToken(text, Token::kText);
        if (a.kind == Token::kNone) return;
        text.replace(a.begin, a.end - a.begin, text.substr(b.begin, b.end - b.begin));
        break;
      }
      case 6: {  // deep nesting around a value
        Token t = PickToken(text, Token::kValue);
        if (t.kind == Token::kNone) return;
        size_t depth = 200 + Below(200);
        text.insert(t.end, std::string(depth, ']'));
        text.insert(t.begin, std::string(depth, '['));
        break;
      }
      case 7: {  // a line goes or is doubled (scripts)
        size_t at = text.rfind('\n', Below(text.size()));
        size_t end = text.find('\n', at == std::string::npos ? 0 : at + 1);
        if (at == std::string::npos || end == std::string::npos) return;
        std::string line = text.substr(at, end - at);
        if (Below(2))
          text.erase(at, end - at);
        else
          text.insert(end, line);
        break;
      }
      default: {  // a word of a line becomes a big or odd number
        static const char* const kWords[] = {"9223372036854775807", "1e300", "-5", "nan", "inf",
                                             "2147483648",          "0x10",  "",   "\"",  "1e-300"};
        size_t at = Near(text, " ");
        if (at == std::string::npos) return;
        size_t end = text.find_first_of(" \n", at + 1);
        if (end == std::string::npos) end = text.size();
        text.replace(at + 1, end - at - 1, kWords[Below(std::size(kWords))]);
        break;
      }
    }
  }

  std::mt19937 rng_;
};

// ---- the watchdog: an input that takes too long is a hang ----

std::atomic<long> progress{0};
std::string current;  // what is being tried, for the hang report

void Watch(double limitSeconds) {
  long seen = -1;
  auto since = std::chrono::steady_clock::now();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    long now = progress.load();
    if (now != seen) {
      seen = now;
      since = std::chrono::steady_clock::now();
    } else if (std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count() >
               limitSeconds) {
      std::fprintf(stderr, "tiltwing_fuzz: hang: input %ld took over %.0f s\n%s\n", now,
                   limitSeconds, current.c_str());
      std::_Exit(3);
    }
  }
}

struct Tally {
  long inputs = 0;
  long accepted = 0;
  long refused = 0;
  std::map<std::string, long> kinds;  // refusals by their message, numbers and names taken out
  std::vector<std::string> bad;       // refusals that do not say where
};

std::string Kind(const std::string& error) {
  static const std::regex detail(R"("[^"]*"|-?[0-9][0-9.e+\-]*)");
  std::string kind = std::regex_replace(error, detail, "#");
  return kind.substr(0, 100);
}

void Report(const char* what, const Tally& t, double seconds) {
  std::cout << "tiltwing_fuzz " << what << ": " << t.inputs << " inputs in " << seconds
            << " s: " << t.accepted << " accepted, " << t.refused << " refused, " << t.bad.size()
            << " refusals that do not say where\n";
  std::vector<std::pair<long, std::string>> kinds;
  for (const auto& [k, n] : t.kinds) kinds.emplace_back(n, k);
  std::sort(kinds.rbegin(), kinds.rend());
  for (size_t i = 0; i < kinds.size() && i < 12; ++i)
    std::cout << "  " << kinds[i].first << "  " << kinds[i].second << "\n";
  for (size_t i = 0; i < t.bad.size() && i < 10; ++i) std::cout << "  BAD: " << t.bad[i] << "\n";
}

// Runs `tryOne(seedIndex, mutator, tally)` on mutated seeds until `count` inputs or `seconds`
// are used up; reports and returns the exit status.
int Loop(const char* what, size_t seedCount, long count, double seconds, unsigned seed,
         const std::function<void(size_t, Mutator&, Tally&)>& tryOne) {
  Mutator mutator(seed);
  Tally tally;
  std::mt19937 pick(seed + 1);
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  while (tally.inputs < count && elapsed() < seconds) {
    tryOne(pick() % seedCount, mutator, tally);
    ++tally.inputs;
    ++progress;
  }
  Report(what, tally, elapsed());
  return tally.bad.empty() ? 0 : 1;
}

// ---- scene data ----

void Write(const std::string& file, const std::string& text) {
  std::ofstream(file, std::ios::trunc | std::ios::binary) << text;
}

struct SceneSeed {
  std::string file;      // the file to mutate, inside the scratch copy of the assets
  std::string original;  // its text
  std::string load;      // the scene file to load afterwards
};

// A scene error says where: "FILE: OBJECT/PATH: FIELD: ..." or a parse error's line and column,
// or a scene-wide problem of the file.
bool SaysWhere(const std::string& error, const std::string& dir) {
  if (!error.starts_with(dir)) return false;
  const size_t colon = error.find(".json: ");
  if (colon == std::string::npos) return false;
  const std::string rest = error.substr(colon + 7);
  if (rest.find("malformed scene data") != std::string::npos) return false;  // unchecked access
  if (rest.find("?") == 0 || rest.find("/?/") != std::string::npos) return false;
  if (error.ends_with("got a list")) return false;
  static const char* const kFileWide[] = {"parse error", "a scene is an object",
                                          "data nested deeper", "cannot open", "number overflow"};
  for (const char* wide : kFileWide)
    if (rest.starts_with(wide)) return true;
  // OBJECT: then the field or what is wrong with the object.
  return rest.find(": ") != std::string::npos;
}

// Loads the scene and, when it is accepted, runs its first frames: behaviours meet the data.
void TryScene(const std::string& file, const std::string& templates, const std::string& dir,
              Tally& tally) {
  tw::EngineHost engine;
  tw::LoadResult result = tw::StageSceneFile(engine, file, templates);
  if (result.ok) {
    ++tally.accepted;
    engine.CommitStaged();
    for (int f = 0; f < 3; ++f) engine.Frame(1.0 / 60);
    return;
  }
  ++tally.refused;
  for (const std::string& e : result.errors) {
    ++tally.kinds[Kind(e.substr(e.find(".json: ") + 7))];
    if (!SaysWhere(e, dir)) tally.bad.push_back(e);
  }
}

int FuzzScenes(const fs::path& source, double seconds, long count, unsigned seed) {
  const fs::path dir = fs::temp_directory_path() / ("tiltwing_fuzz_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::copy(source / "assets", dir, fs::copy_options::recursive);
  std::vector<SceneSeed> seeds;
  std::string text;
  for (const auto& entry : fs::directory_iterator(dir / "scenes"))
    if (tw::ReadTextFile(entry.path().string(), text))
      seeds.push_back({entry.path().string(), text, entry.path().string()});
  // A template is loaded through a scene of its own: one instance of it.
  const std::string wrapper = (dir / "scenes" / "fuzz_wrapper.json").string();
  for (const auto& entry : fs::recursive_directory_iterator(dir / "templates"))
    if (entry.is_regular_file() && tw::ReadTextFile(entry.path().string(), text))
      seeds.push_back({entry.path().string(), text, wrapper});
  RegisterGameTypes();
  tw::LogToStderr(false);
  const int status = Loop(
      "scene", seeds.size(), count, seconds, seed, [&](size_t index, Mutator& m, Tally& tally) {
        const SceneSeed& s = seeds[index];
        const std::string mutated = m.Mutate(s.original);
        current = s.file + "\n" + mutated.substr(0, 2000);
        Write(s.file, mutated);
        if (s.load == wrapper) {
          const std::string name =
              fs::relative(s.file, dir / "templates").replace_extension().string();
          Write(wrapper, R"({"objects": [{"template": ")" + name + R"("}]})");
        }
        TryScene(s.load, (dir / "templates").string(), dir.string(), tally);
        Write(s.file, s.original);
      });
  fs::remove_all(dir);
  return status;
}

// ---- play scripts ----

int FuzzScripts(const fs::path& source, double seconds, long count, unsigned seed) {
  std::vector<std::pair<std::string, std::string>> seeds;
  std::string text;
  for (const auto& entry : fs::directory_iterator(source / "tests" / "scenarios"))
    if (entry.path().extension() == ".play" && tw::ReadTextFile(entry.path().string(), text))
      seeds.emplace_back(entry.path().filename().string(), text);
  static const std::regex where(R"(^[a-z_0-9]+\.play:[0-9]+: .+)");
  return Loop("script", seeds.size(), count, seconds, seed,
              [&](size_t index, Mutator& m, Tally& tally) {
                const auto& [file, original] = seeds[index];
                const std::string mutated = m.Mutate(original);
                current = file + "\n" + mutated;
                Script script;
                std::string error;
                if (ParseScript(mutated, file, script, error)) {
                  ++tally.accepted;
                  return;
                }
                ++tally.refused;
                ++tally.kinds[Kind(error.substr(error.find(": ") + 2))];
                if (!std::regex_match(error, where)) tally.bad.push_back(error);
              });
}

// ---- the ad settings file ----

// "FILE: " then a syntax error's place or the nesting limit, or the setting at fault (its path
// in the file's own keys) and what is wrong with it.
bool AdErrorSaysWhere(const std::string& error, const std::string& file) {
  if (!error.starts_with(file + ": ")) return false;
  const std::string rest = error.substr(file.size() + 2);
  static const std::regex fileWide(
      R"(^((parse error|number overflow) at line [0-9]+, column [0-9]+|data nested deeper)"
      R"(|expected an object ).*)");
  static const std::regex setting(
      R"(.*: (expected |no ad network "|no ad setting "|no pacing setting "|the key ").*)");
  return std::regex_match(rest, fileWide) || std::regex_match(rest, setting);
}

// Whatever a file gets past the checks is a setting the stand-ins can use as it is.
bool InRange(const tw::AdSettings& s) {
  if (!std::isfinite(s.pacing.start) || s.pacing.start < 0 || !std::isfinite(s.pacing.gap) ||
      s.pacing.gap < 0)
    return false;
  for (const tw::AdNetworkSettings& n : s.networks) {
    if (!std::isfinite(n.frequencyCap) || n.frequencyCap < 0) return false;
    for (const tw::AdKindSettings& k : n.kinds)
      if (!(k.fill >= 0 && k.fill <= 1) || !std::isfinite(k.latency) || k.latency < 0 ||
          !std::isfinite(k.closeDelay) || k.closeDelay < 0 || !std::isfinite(k.duration) ||
          k.duration < 0)
        return false;
  }
  return true;
}

int FuzzAdSettings(const fs::path& source, double seconds, long count, unsigned seed) {
  std::vector<std::string> seeds;
  std::string text;
  for (const fs::path& file :
       {source / "assets" / "ads.json", source / "tests" / "fuzz" / "ads_settings.json"})
    if (tw::ReadTextFile(file.string(), text)) seeds.push_back(text);
  const std::string file =
      (fs::temp_directory_path() / ("tiltwing_fuzz_ads_" + std::to_string(getpid()) + ".json"))
          .string();
  const int status =
      Loop("ads", seeds.size(), count, seconds, seed, [&](size_t index, Mutator& m, Tally& tally) {
        const std::string mutated = m.Mutate(seeds[index]);
        current = mutated.substr(0, 2000);
        Write(file, mutated);
        tw::AdSettings settings;
        std::string error;
        if (settings.Load(file, error)) {
          ++tally.accepted;
          if (!InRange(settings)) tally.bad.push_back("taken out of range");
          return;
        }
        ++tally.refused;
        ++tally.kinds[Kind(error.substr(file.size()))];
        if (!AdErrorSaysWhere(error, file)) tally.bad.push_back(error.substr(0, 300));
      });
  fs::remove(file);
  return status;
}

// ---- the progress store's rows ----

// Rows of every type SQLite can hold under the store's own table: keys and values as texts
// (numeric or not, with NUL bytes, long), blobs, integers in and out of int range, reals, nulls.
class RowMaker {
 public:
  explicit RowMaker(unsigned seed) : rng_(seed) {}

  void Bind(sqlite3_stmt* s, int column) {
    static const long long kInts[] = {
        0, 1, -1, 2147483647, -2147483648LL, 2147483648, -2147483649LL, LLONG_MAX, LLONG_MIN, 42};
    switch (Below(6)) {
      case 0:
        sqlite3_bind_int64(s, column, kInts[Below(std::size(kInts))]);
        break;
      case 1: {
        static const double kReals[] = {0.5, -0.0, 1e300, 3.0, NAN, INFINITY};
        sqlite3_bind_double(s, column, kReals[Below(std::size(kReals))]);
        break;
      }
      case 2:
        sqlite3_bind_null(s, column);
        break;
      case 3: {
        const std::string blob = Text();
        sqlite3_bind_blob(s, column, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        break;
      }
      default: {
        const std::string text = Text();
        sqlite3_bind_text(s, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
    }
  }
  size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

 private:
  std::string Text() {
    static const char* const kWords[] = {"cash", "Mode", "levelno",  "5",
                                         " 7",   "1e3",  "-12",      "2147483648",
                                         "0x10", "",     "plätze ✈", "settings.deadZone"};
    std::string text = kWords[Below(std::size(kWords))];
    if (Below(8) == 0) text += std::string(1, '\0') + "tail";
    if (Below(16) == 0) text += std::string(1 + Below(200000), 'x');
    return text;
  }
  std::mt19937 rng_;
};

// The names the game keeps flights under, and a flight to keep: whole, with a byte changed, cut
// short, or a value of any other type.
const char* const kFlightNames[] = {"last.2.1", "best.2.1", "last.1.3", "best.3.15", "last.0.0"};

void InsertFlight(sqlite3_stmt* insert, RowMaker& rows) {
  Recording flight;
  flight.scene = "Level";
  flight.mode = 2;
  flight.level = 1;
  flight.steps = static_cast<long>(rows.Below(5000));
  flight.inputs.assign(rows.Below(64), '\x11');
  flight.poses.assign(flight.steps / Recording::kPoseEvery, 7u);
  std::string bytes = flight.Serialize();
  const char* name = kFlightNames[rows.Below(std::size(kFlightNames))];
  sqlite3_bind_text(insert, 1, name, -1, SQLITE_STATIC);
  switch (rows.Below(4)) {
    case 0:
      break;
    case 1:
      bytes[rows.Below(bytes.size())] ^= static_cast<char>(1 + rows.Below(255));
      break;
    case 2:
      bytes.resize(rows.Below(bytes.size()));
      break;
    default:
      rows.Bind(insert, 2);
      return;
  }
  sqlite3_bind_blob(insert, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// Every flight name looked up as the game does; how many were found.
size_t FindFlights(tw::Prefs& prefs) {
  size_t found = 0;
  for (const char* name : kFlightNames) found += FindRecordedFlight(prefs, name) ? 1 : 0;
  return found;
}

struct Row {
  std::string keyType, key, valueType;
  long long value = 0;
};

std::vector<Row> RowsOf(sqlite3* db) {
  std::vector<Row> rows;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT typeof(key), CAST(key AS BLOB), typeof(value), value FROM prefs",
                     -1, &s, nullptr);
  while (s && sqlite3_step(s) == SQLITE_ROW) {
    Row r;
    r.keyType = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    if (const void* k = sqlite3_column_blob(s, 1))
      r.key.assign(static_cast<const char*>(k), sqlite3_column_bytes(s, 1));
    r.valueType = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
    r.value = sqlite3_column_int64(s, 3);
    rows.push_back(r);
  }
  sqlite3_finalize(s);
  return rows;
}

// The store as it is opened: every row the game could have written is there, with its value, and
// nothing else; each flight kept is found or set aside; each set-aside row or flight takes one
// short log line; the next open finds nothing to mend.
void TryStore(const std::string& path, RowMaker& rows, Tally& tally) {
  for (const char* side : {"", "-wal", "-shm", ".lock"}) fs::remove(path + side);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO prefs VALUES(?1, ?2)", -1, &insert, nullptr);
  for (size_t n = rows.Below(12); n > 0; --n) {
    rows.Bind(insert, 1);
    rows.Bind(insert, 2);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db,
               "CREATE TABLE recordings(name TEXT PRIMARY KEY, data BLOB NOT NULL) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO recordings VALUES(?1, ?2)", -1, &insert, nullptr);
  for (size_t n = rows.Below(4); n > 0; --n) {
    InsertFlight(insert, rows);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
  }
  sqlite3_finalize(insert);
  size_t flightRows = 0;
  sqlite3_stmt* countFlights = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM recordings", -1, &countFlights, nullptr);
  if (sqlite3_step(countFlights) == SQLITE_ROW)
    flightRows = static_cast<size_t>(sqlite3_column_int64(countFlights, 0));
  sqlite3_finalize(countFlights);
  std::map<std::string, int> good;
  size_t badRows = 0;
  for (const Row& r : RowsOf(db)) {
    if (r.keyType == "text" && r.valueType == "integer" && r.value >= INT_MIN && r.value <= INT_MAX)
      good[r.key] = static_cast<int>(r.value);
    else
      ++badRows;
  }
  sqlite3_close(db);

  std::vector<std::string> lines;
  const int sink = tw::AddLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) tally.bad.push_back(what);
  };
  size_t flightsFound = 0;
  {
    std::string refusal;
    std::unique_ptr<tw::Prefs> prefs = tw::SqlitePrefs::Open(path, refusal);
    check(prefs != nullptr, "refused: " + refusal);
    if (prefs) {
      check(prefs->All() == good, "the values read are not the good rows");
      check(prefs->SaveProblem().empty(), "cannot save: " + prefs->SaveProblem());
      prefs->SetInt("fuzz", 1);
      flightsFound = FindFlights(*prefs);
    }
  }
  // Each flight row is found or set aside with one line of its own.
  const size_t expectedLines = badRows + flightRows - flightsFound;
  check(lines.size() == expectedLines,
        std::to_string(badRows) + " bad rows and " + std::to_string(flightRows - flightsFound) +
            " flights unread, but " + std::to_string(lines.size()) + " log lines");
  for (const std::string& line : lines)
    check(line.size() < path.size() + 300 && line.find(path) != std::string::npos,
          "a log line of " + std::to_string(line.size()) + " characters: " + line.substr(0, 200));
  lines.clear();
  {
    std::string refusal;
    std::unique_ptr<tw::Prefs> again = tw::SqlitePrefs::Open(path, refusal);
    good["fuzz"] = 1;
    check(again && again->All() == good, "the second open does not read the same values");
    check(again && FindFlights(*again) == flightsFound, "the second open finds other flights");
  }
  check(lines.empty(), "the second open mended something again");
  tw::RemoveLogSink(sink);
  ++(expectedLines ? tally.refused : tally.accepted);  // refused: some rows were set aside
}

int FuzzStore(double seconds, long count, unsigned seed) {
  const fs::path dir =
      fs::temp_directory_path() / ("tiltwing_fuzz_store_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "progress.db").string();
  RowMaker rows(seed);
  const int status = Loop("store", 1, count, seconds, seed, [&](size_t, Mutator&, Tally& tally) {
    current = "a store at " + path;
    TryStore(path, rows, tally);
  });
  fs::remove_all(dir);
  return status;
}

// ---- the command line ----

// Usual command lines; SCRATCH is a folder of the fuzzer's own.
const std::vector<std::vector<std::string>> kCommandLines = {
    {"--headless", "--prefs", ":memory:", "--scene", "Level", "--set", "Mode=2", "--set",
     "levelno=1", "--frames", "2"},
    {"--headless", "--prefs", "SCRATCH/p.db", "--set", "cash=1000", "--frames", "1"},
    {"--headless", "--prefs", ":memory:", "--scene", "Shuttle", "--autopilot", "--frames", "1"},
    {"--headless", "--prefs", ":memory:", "--autopilot", "novice", "--seed", "3", "--frames", "1"},
    {"--headless", "--prefs", ":memory:", "--ads", "admob.fill=0", "--ads",
     "vexel.rewarded.latency=2", "--ads-seed", "7", "--frames", "1"},
    {"--headless", "--prefs", ":memory:", "--scene", "AdsTest", "--set", "GDPRPolicy=1", "--fps",
     "50", "--frames", "2"},
    {"--headless", "--prefs", "SCRATCH/p.db", "--scene", "3", "--render-scale", "0.5", "--frames",
     "1"},
    {"--headless", "--prefs", ":memory:", "--assets", "ASSETS", "--scene", "MainMenu", "--frames",
     "1"},
    {"--types"},
    {"--help"},
};

class ArgsMutator {
 public:
  explicit ArgsMutator(unsigned seed) : rng_(seed) {}
  std::vector<std::string> Mutate(std::vector<std::string> args) {
    for (int i = 0, n = 1 + static_cast<int>(Below(3)); i < n; ++i) MutateOnce(args);
    return args;
  }

 private:
  size_t Below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng_) : 0; }
  void MutateOnce(std::vector<std::string>& args) {
    static const char* const kOptions[] = {
        "--headless", "--scene",           "--prefs",  "--set",        "--frames", "--script",
        "--fps",      "--autopilot",       "novice",   "--seed",       "--gles",   "--render-scale",
        "--uncapped", "--assets",          "--ads",    "--ads-seed",   "--types",  "--help",
        "-h",         "--bench-frames",    "--log",    "--screenshot", "--bogus",  "-",
        "--size",     "--screenshot-size", "--version"};
    static const std::vector<std::string> kValues = {"",
                                                     "-1",
                                                     "0",
                                                     "1",
                                                     "9223372036854775807",
                                                     "1e309",
                                                     "nan",
                                                     "0.25",
                                                     "2147483648",
                                                     ":memory:",
                                                     "SCRATCH/p.db",
                                                     "SCRATCH/" + std::string(5000, 'p'),
                                                     "SCRATCH/d/p.db",
                                                     "SCRATCH",
                                                     "/nonexistent/p.db",
                                                     "../..",
                                                     "Level",
                                                     "Splash",
                                                     "99",
                                                     "Mode=2",
                                                     "=3",
                                                     "cash=",
                                                     "k=1=2",
                                                     std::string(200, 'k') + "=1",
                                                     "admob.fill=2",
                                                     "chartboost.cap=5",
                                                     "chartboost.interstitial.cap=5",
                                                     "vexel.video.fill=1",
                                                     "admob.nofill=maybe",
                                                     "admob.fail=" + std::string(3000, 'e'),
                                                     "mopub.fill=1",
                                                     "pacing=0",
                                                     "pacing.gap=-1",
                                                     "640x480",
                                                     "9x9",
                                                     "8193x8193",
                                                     "plätze ✈",
                                                     "\xff\xfe",
                                                     "admob.\xff=1",
                                                     "admob.fail=\xc3"};
    const size_t at = Below(args.size() + 1);
    switch (Below(6)) {
      case 0:  // an argument goes
        if (!args.empty()) args.erase(args.begin() + static_cast<long>(Below(args.size())));
        break;
      case 1:  // an option comes in
        args.insert(args.begin() + static_cast<long>(at), kOptions[Below(std::size(kOptions))]);
        break;
      case 2:  // a value changes
        if (!args.empty()) args[Below(args.size())] = kValues[Below(kValues.size())];
        break;
      case 3:  // a value comes in
        args.insert(args.begin() + static_cast<long>(at), kValues[Below(kValues.size())]);
        break;
      case 4:  // an argument is repeated
        if (!args.empty())
          args.insert(args.begin() + static_cast<long>(at), args[Below(args.size())]);
        break;
      default:  // two trade places
        if (args.size() > 1) std::swap(args[Below(args.size())], args[Below(args.size())]);
        break;
    }
  }
  std::mt19937 rng_;
};

// What a run accepted on the command line may do here: headless, a frame or two, no files
// written outside the fuzzer's folder, no script (the script fuzzing covers those).
void KeepToTheFuzzer(Options& o, const std::string& scratch) {
  o.headless = true;
  o.frames = std::min(o.frames < 0 ? 1 : o.frames, 2L);
  o.script.clear();
  o.log.clear();
  o.screenshot.clear();
  o.benchFrames = 0;
  if (o.prefs != ":memory:" &&
      (!o.prefs.starts_with(scratch) || o.prefs.find("..") != std::string::npos))
    o.prefs = ":memory:";
}

int FuzzCommandLine(const fs::path& source, double seconds, long count, unsigned seed) {
  const fs::path dir =
      fs::temp_directory_path() / ("tiltwing_fuzz_cli_" + std::to_string(getpid()));
  fs::create_directories(dir / "d");
  const std::string scratch = dir.string();
  ArgsMutator mutator(seed);
  RegisterGameTypes();
  std::ostringstream quiet;
  const int status = Loop(
      "cli", kCommandLines.size(), count, seconds, seed, [&](size_t index, Mutator&, Tally& tally) {
        std::vector<std::string> args = mutator.Mutate(kCommandLines[index]);
        for (std::string& a : args) {
          if (a.starts_with("SCRATCH")) a.replace(0, 7, scratch);
          if (a == "ASSETS") a = (source / "assets").string();
        }
        std::vector<char*> argv{const_cast<char*>("tiltwing")};
        for (std::string& a : args) argv.push_back(a.data());
        current.clear();
        for (const std::string& a : args) current += a.substr(0, 100) + " ";
        Options options;
        std::string error;
        if (!ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error)) {
          ++tally.refused;
          ++tally.kinds[Kind(error)];
          // It names the option at fault.
          if (error.empty() || (error.find("--") == std::string::npos &&
                                error.find("unknown option") == std::string::npos))
            tally.bad.push_back(error.substr(0, 300) + "  [" + current.substr(0, 300) + "]");
          return;
        }
        ++tally.accepted;
        if (options.help || options.listTypes || options.version) return;
        options.assets = GameDataFolder(options.assets);  // as main does
        KeepToTheFuzzer(options, scratch);
        std::streambuf* out = std::cout.rdbuf(quiet.rdbuf());
        std::streambuf* err = std::cerr.rdbuf(quiet.rdbuf());
        const int code = RunGame(options, nullptr);
        std::cout.rdbuf(out);
        std::cerr.rdbuf(err);
        quiet.str("");
        if (code < 0 || code > 2) tally.bad.push_back("exit status " + std::to_string(code));
      });
  fs::remove_all(dir);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: tiltwing_fuzz scene|script|ads|store|cli SOURCE_DIR [--seconds S] "
                 "[--count N] [--seed N]\n";
    return 2;
  }
  const std::string what = argv[1];
  const fs::path source = argv[2];
  double seconds = 3;
  long count = 1L << 40;
  unsigned seed = 1;
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--seconds")
      seconds = std::atof(argv[i + 1]);
    else if (option == "--count")
      count = std::atol(argv[i + 1]);
    else if (option == "--seed")
      seed = static_cast<unsigned>(std::atol(argv[i + 1]));
  }
  std::thread(Watch, 20.0).detach();
  if (what == "scene") return FuzzScenes(source, seconds, count, seed);
  if (what == "script") return FuzzScripts(source, seconds, count, seed);
  tw::LogToStderr(false);
  if (what == "ads") return FuzzAdSettings(source, seconds, count, seed);
  if (what == "store") return FuzzStore(seconds, count, seed);
  if (what == "cli") return FuzzCommandLine(source, seconds, count, seed);
  std::cerr << "tiltwing_fuzz: scene, script, ads, store or cli, not " << what << "\n";
  return 2;
}
