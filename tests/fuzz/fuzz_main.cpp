// Seeded mutation fuzzing of the scene loader and the play-script reader, over the shipped scenes,
// templates and scripts. Every mutated input must load or be refused with an error that names
// its file (and, for scene data, the object and field); no crash, no hang, no error that slipped
// through a check of ours (nlohmann's own "malformed scene data").
//
//   tiltwing_fuzz scene|script SOURCE_DIR [--seconds S] [--count N] [--seed N]
//
// It stops after S seconds or N inputs, whichever comes first, and prints what it saw.

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/game_types.h"
#include "platform/core/engine_host.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "play/play_script.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: tiltwing_fuzz scene|script SOURCE_DIR [--seconds S] [--count N] "
                 "[--seed N]\n";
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
  std::cerr << "tiltwing_fuzz: scene or script, not " << what << "\n";
  return 2;
}
