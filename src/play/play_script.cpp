/*
 * Turns a script's text into a checked list of commands and plays that list against the engine.
 * ReadScript loads a file and passes it to ParseScript, which splits each line into words, finds
 * its command and checks the word count and arguments, so a malformed line is reported without
 * running anything. ScriptRunner::Run then executes the list in order, and the commands' run
 * functions call back into the runner for frames, output and failures. Parsed commands point into
 * the table they were parsed with, so that table must outlive the Script and stay unchanged.
 */
#include "play/play_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "platform/core/engine_host.h"
#include "platform/core/files.h"
#include "play/replay_director.h"

namespace {

// Quotes and `#` are special only where a word starts: `x#1` is one word, while `x #1` is `x` and
// a comment. `""` gives an empty word, which still counts as an argument.
bool Tokenize(const std::string& line, std::vector<std::string>& words, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    // getline removes just the `\n`, so the `\r` of a Windows line ending is skipped here as a
    // blank.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string word;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        // A backslash takes the next character as it is: `\"` puts a quote in the word, and `\n`
        // gives the letter n, not a line break.
        if (d == '\\' && i < line.size()) {
          word += line[i++];
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          word += d;
        }
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
      words.push_back(word);
    } else {
      size_t end = line.find_first_of(" \t\r", i);
      if (end == std::string::npos) end = line.size();
      words.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return true;
}

size_t NameWords(const Command& command) {
  return std::count(command.name.begin(), command.name.end(), ' ') + 1;
}

// The words a command takes, from its usage line: [OPTIONAL] words may be left out.
void CountWords(const Command& command, size_t& least, size_t& most) {
  // The name's own words count too: "autopilot on|off" gives 2 and 2, and a usage of "wait [N]"
  // would give 1 and 2. Each optional word needs its own brackets, since "[A B]" would count `B]`
  // as required.
  std::istringstream usage(command.usage);
  least = most = 0;
  for (std::string word; usage >> word; ++most)
    if (word.front() != '[') ++least;
}

// A verb that only starts two-word commands ("expect", "print", "wait").
bool IsGroup(const std::string& verb, const std::vector<Command>& commands) {
  // The added space keeps a verb from matching the start of a longer word, as "set" would match
  // "settle".
  for (const Command& c : commands)
    if (c.name.starts_with(verb + " ")) return true;
  return false;
}

const Command* Named(const std::string& name, const std::vector<Command>& commands) {
  for (const Command& c : commands)
    if (c.name == name) return &c;
  return nullptr;
}

bool Fits(const Command& command, size_t wordCount) {
  size_t least = 0, most = 0;
  CountWords(command, least, most);
  return wordCount >= least && wordCount <= most;
}

// A verb may be a command of its own and start two-word ones too ("set KEY INT", "set field
// ..."): the two-word one when its name and word count fit, else the one-word one.
const Command* FindCommand(const std::vector<std::string>& words,
                           const std::vector<Command>& commands, std::string& name) {
  name = words[0];
  const Command* single = Named(name, commands);
  if (words.size() > 1 && IsGroup(words[0], commands)) {
    const Command* pair = Named(name + " " + words[1], commands);
    // The pair is also taken when neither form fits, so the error shows the usage of the more
    // specific command.
    if (pair && (Fits(*pair, words.size()) || !single || !Fits(*single, words.size()))) return pair;
    // With no one-word command to fall back on, the error names both words, as in "expect foo".
    if (!single) name += " " + words[1];
  }
  return single;
}

}  // namespace

// Stops at the first bad line, leaving the commands before it in `out`; use `out` only when this
// returns true.
bool ParseScript(const std::string& text, const std::string& file, Script& out, std::string& error,
                 const std::vector<Command>& commands) {
  out.file = file;
  out.commands.clear();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto refuse = [&](const std::string& problem) {
    error = file + ":" + std::to_string(number) + ": " + problem;
    return false;
  };
  while (std::getline(lines, line)) {
    // Blank and comment lines are counted too, so reported numbers match the file.
    ++number;
    ScriptCommand c;
    c.line = number;
    std::string problem;
    if (!Tokenize(line, c.words, problem)) return refuse(problem);
    if (c.words.empty()) continue;
    std::string name;
    c.command = FindCommand(c.words, commands, name);
    if (!c.command) return refuse("unknown command " + Quote(name));
    if (!Fits(*c.command, c.words.size())) return refuse("usage: " + c.command->usage);
    if (c.command->parse) {
      // The count check above must come first: it ensures the line has at least the name's words,
      // without which `subspan` would be out of range.
      const ScriptArgs args = ScriptArgs(c.words).subspan(NameWords(*c.command));
      if (std::string e = c.command->parse(args); !e.empty()) return refuse(e);
    }
    out.commands.push_back(std::move(c));
  }
  return true;
}

bool ReadScript(const std::string& file, Script& out, std::string& error,
                const std::vector<Command>& commands) {
  // With the error code a missing file does not throw here; it goes on to the "cannot open"
  // message below.
  if (std::error_code ec; std::filesystem::is_directory(file, ec)) {
    error = file + ": a folder, not a play script";
    return false;
  }
  std::string text;
  if (!tw::ReadTextFile(file, text)) {
    error = file + ": cannot open the play script";
    return false;
  }
  return ParseScript(text, file, out, error, commands);
}

// The engine, log lines and output stream are kept as references and must outlive the runner.
ScriptRunner::ScriptRunner(tw::EngineHost& engine, double frameSeconds,
                           const std::vector<std::string>& logLines, std::ostream& out)
    : engine_(engine),
      frameSeconds_(frameSeconds),
      logLines_(logLines),
      out_(out),
      replays_(std::make_unique<ReplayDirector>(engine)) {}

// Defined here because the header only declares ReplayDirector, and `unique_ptr` needs the
// complete type to delete it.
ScriptRunner::~ScriptRunner() = default;

// Stops early once the game asks to quit, so FramesRun may grow by less than `count`.
void ScriptRunner::RunFrames(long count) {
  for (long i = 0; i < count && !engine_.QuitRequested(); ++i) RunFrame(frameSeconds_);
}

void ScriptRunner::RunFrame(double seconds) {
  if (replaysOn_)
    replays_->Frame(seconds);
  else
    engine_.Frame(seconds);
  ++frames_;
}

// The first result other than a pass ends the script and is returned.
ScriptRunner::Result ScriptRunner::Run(const Script& script) {
  file_ = script.file;
  for (const ScriptCommand& c : script.commands)
    if (Result r = Execute(c); r != kPassed) return r;
  return kPassed;
}

// Needs `running_`, which Execute sets before calling a command. Words that are empty or contain a
// space get their quotes back, so the message reads like the script line.
ScriptRunner::Result ScriptRunner::Fail(const std::string& what) {
  std::string text;
  for (const std::string& w : running_->words)
    text +=
        (text.empty() ? "" : " ") + (w.find(' ') != std::string::npos || w.empty() ? Quote(w) : w);
  out_ << file_ << ":" << running_->line << ": " << text << ": " << what << "\n";
  return kFailed;
}

ScriptRunner::Result ScriptRunner::Execute(const ScriptCommand& c) {
  running_ = &c;
  const Command& command = *c.command;
  // Once the game has asked to quit nothing more is played; only expectations and prints run.
  const bool looks = command.name.starts_with("expect ") || command.name.starts_with("print ");
  if (engine_.QuitRequested() && !looks) return Fail("the game has already quit");
  const Result result = command.run(*this, ScriptArgs(c.words).subspan(NameWords(command)));
  // What a script prints can be watched while the game plays on (a window test waits for it).
  if (command.name.starts_with("print ")) out_.flush();
  return result;
}

// The whole text must be a number: "1.5x" is refused, and so is "inf", which `from_chars` itself
// accepts. `out` is meaningful only when this returns true.
bool ToDouble(const std::string& s, double& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// "1.0" and values too large for a `long` are refused.
bool ToLong(const std::string& s, long& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

double NumberArg(const std::string& s) {
  double v = 0;
  ToDouble(s, v);
  return v;
}

long WholeArg(const std::string& s) {
  long v = 0;
  ToLong(s, v);
  return v;
}

// Both limits are allowed: from 1 to 10, "10" passes and "0" is refused.
std::string CheckWhole(const std::string& what, const std::string& s, long min, long max) {
  long n = 0;
  if (ToLong(s, n) && n >= min && n <= max) return "";
  return what + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
         ", got " + Quote(s);
}

std::string CheckNumber(const std::string& what, const std::string& s, double min, double max) {
  double d = 0;
  if (ToDouble(s, d) && d >= min && d <= max) return "";
  return what + " takes a number from " + FormatNumber(min) + " to " + FormatNumber(max) +
         ", got " + Quote(s);
}

std::string NotANumber(const std::string& s) {
  double d = 0;
  return ToDouble(s, d) ? "" : Quote(s) + " is not a number";
}

std::string Quote(const std::string& s) {
  return "\"" + s + "\"";
}

// A stream's default is six significant digits, so 1234567 prints as 1.23457e+06.
std::string FormatNumber(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string FormatVector(const glm::vec3& v) {
  return "(" + FormatNumber(v.x) + ", " + FormatNumber(v.y) + ", " + FormatNumber(v.z) + ")";
}
