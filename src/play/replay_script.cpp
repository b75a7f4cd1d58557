/*
 * Turns a recorded flight into a play script and back. Writing serializes the flight, encodes the
 * bytes as base64 and cuts the text into `recording` lines, followed by the commands that replay
 * and check it. Reading joins those lines in file order, decodes them and parses the flight,
 * running none of the script's commands.
 */
#include "play/replay_script.h"

#include <cstdio>

#include "platform/core/time.h"
#include "play/play_script.h"

namespace {

// A character's position is its six-bit value; Digit is the inverse, so the two must change
// together.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// A multiple of 4, so a full line holds whole groups: 24 of them, or 72 bytes.
constexpr size_t kLineLength = 96;  // characters of recording a line

int Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

// Three bytes make 24 bits, read out six at a time. A short last group is filled with zero bits
// and padded: the one byte 0x4D gives the values 19 and 16, so "TQ==".
std::string ToPrintable(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = 0;
    for (size_t k = 0; k < 3; ++k)
      v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (size_t k = 0; k < 4; ++k) out += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

bool FromPrintable(std::string_view text, std::string& bytes) {
  bytes.clear();
  if (text.size() % 4 != 0) return false;
  // At most two `=` count as padding; one anywhere else reaches Digit and is refused.
  size_t pad = 0;
  while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
  uint32_t v = 0;
  int bits = 0;
  for (size_t i = 0; i < text.size() - pad; ++i) {
    const int d = Digit(text[i]);
    if (d < 0) return false;
    v = (v << 6) | static_cast<uint32_t>(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((v >> bits) & 0xff);
      // Keeps only the bits not yet written out, so `v` cannot overflow. For "TQ==", 12 bits give
      // the byte 0x4D and the 4 left over are dropped.
      v &= (1u << bits) - 1;
    }
  }
  return true;
}

std::string ReplayScript(const Recording& flight) {
  char line[160];
  std::string s = "# A recorded flight of tiltwing " + flight.version + ": " + flight.Title() +
                  ", " + OutcomeName(flight.outcome);
  std::snprintf(line, sizeof line, ", %d cash in %.2f s (%ld physics steps).\n", flight.cash,
                static_cast<double>(flight.steps) * tw::Time::kFixedDelta, flight.steps);
  s += line;
  s += "# `tiltwing --headless --script FILE` flies it again and checks that it comes out the "
       "same;\n"
       "# `tiltwing --replay FILE` shows it in a window. Neither touches your progress.\n"
       "# It started from these progress values:\n";
  for (const auto& [key, value] : flight.progress)
    s += "#   " + key + " = " + std::to_string(value) + "\n";
  const std::string text = ToPrintable(flight.Serialize());
  for (size_t at = 0; at < text.size(); at += kLineLength)
    s += "recording " + text.substr(at, kLineLength) + "\n";
  // The order matters: `replay` uses the text gathered above it, and the other two read its
  // outcome.
  s += "replay\nexpect replay\nprint replay\n";
  return s;
}

bool ReadReplayScript(const std::string& file, Recording& flight, std::string& error) {
  Script script;
  if (!ReadScript(file, script, error)) return false;
  std::string text;
  for (const ScriptCommand& c : script.commands)
    if (c.words.size() == 2 && c.words[0] == "recording") text += c.words[1];
  std::string bytes;
  if (text.empty()) {
    error = file + ": no recorded flight in it (no `recording` lines)";
    return false;
  }
  if (!FromPrintable(text, bytes) || !Recording::Parse(bytes, flight, error)) {
    // FromPrintable gives no reason of its own, so one is supplied here.
    if (error.empty()) error = "its `recording` lines are not printable text";
    error = file + ": the recorded flight is " + error;
    return false;
  }
  return true;
}
