/*
 * Packs a flight into one block of bytes, unpacks it again, and builds the names flights and
 * levels go by. Serialize writes the magic, then a body that opens with the format number, then a
 * 64-bit hash of the body. Parse checks those three and reads the fields back in the order they
 * were written, so a change to one side needs the same change to the other and a new format
 * number. FindRecordedFlight runs Parse on what the store holds.
 */
#include "state/recording.h"

#include <cstring>

#include "platform/core/prefs.h"
#include "state/byte_reader.h"
#include "state/byte_writer.h"
#include "state/input_tape.h"
#include "state/progress_keys.h"

namespace {

constexpr char kMagic[] = "TWFLIGHT";
constexpr uint64_t kFormat = 1;

// Far above anything a flight holds, so that a damaged count cannot ask for all memory.
constexpr size_t kLongestText = 4096;
constexpr uint64_t kMostEntries = 1'000'000;
constexpr size_t kLongestBlock = 64u << 20;

// Serves both the block's checksum and PoseHash. Changing either constant makes every kept flight
// fail its checksum.
uint64_t Fnv1a(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Writes the count, then each step as its distance from the one before: 120, 300, 310 goes out as
// 3, 120, 180, 10. The distances are signed, so the list need not be in order.
void Steps(ByteWriter& out, const std::vector<long>& steps) {
  out.Whole(steps.size());
  long last = 0;
  for (long s : steps) {
    out.Signed(s - last);
    last = s;
  }
}

// Undoes the writer above by a running sum: 120, 180, 10 becomes 120, 300, 310. A failed read is
// not noticed here; Parse asks the reader once at its end.
std::vector<long> Steps(ByteReader& in) {
  std::vector<long> steps(in.Whole(kMostEntries));
  long last = 0;
  for (long& s : steps) s = last += static_cast<long>(in.Signed());
  return steps;
}

}  // namespace

std::string Recording::Serialize() const {
  std::string body;
  ByteWriter out(body);
  out.Whole(kFormat);
  out.Text(version);
  out.Text(scene);
  out.Signed(mode);
  out.Signed(level);
  out.Signed(vehicle);
  out.Whole(progress.size());
  // A map is walked in key order, so equal progress gives equal bytes.
  for (const auto& [key, value] : progress) {
    out.Text(key);
    out.Signed(value);
  }
  out.Text(inputs);
  out.Whole(buttons.size());
  for (const std::string& b : buttons) out.Text(b);
  out.Whole(presses.size());
  long last = 0;
  for (const RecordedPress& p : presses) {
    // The gap is written unsigned, so presses must stand in step order; a step lower than the one
    // before would wrap to a huge number.
    out.Whole(static_cast<uint64_t>(p.step - last));
    last = p.step;
    out.Whole(p.button);
    out.Byte(p.pressed ? 1 : 0);
    for (int i = 0; i < 3; ++i) out.Float(p.reading[i]);
  }
  out.Whole(poses.size());
  for (uint64_t h : poses) out.Fixed64(h);
  Steps(out, rings);
  Steps(out, videos);
  out.Signed(crashStep);
  out.Signed(finishStep);
  out.Signed(steps);
  out.Byte(static_cast<uint8_t>(outcome));
  out.Signed(cash);
  out.Text(ghost);
  // sizeof counts the closing null too, so one is taken off and eight characters are written.
  std::string all(kMagic, sizeof kMagic - 1);
  all += body;
  ByteWriter(all).Fixed64(Fnv1a(body));
  return all;
}

bool Recording::Parse(const std::string& bytes, Recording& out, std::string& error) {
  const size_t magic = sizeof kMagic - 1;
  // Besides refusing foreign bytes, the length test keeps the subtraction below from wrapping. A
  // block of 100 bytes has a body of 84, from offset 8.
  if (bytes.size() < magic + 8 || bytes.compare(0, magic, kMagic) != 0) {
    error = "not a recorded flight";
    return false;
  }
  const std::string_view body = std::string_view(bytes).substr(magic, bytes.size() - magic - 8);
  ByteReader sum(std::string_view(bytes).substr(bytes.size() - 8));
  // Checked before any field is read, so a format error is reported only for a block that arrived
  // whole.
  if (sum.Fixed64() != Fnv1a(body)) {
    error = "damaged (its checksum does not match)";
    return false;
  }
  ByteReader in(body);
  if (const uint64_t format = in.Whole(); format != kFormat) {
    error = "of a format this game does not know (" + std::to_string(format) + ")";
    return false;
  }
  Recording r;
  r.version = in.Text(kLongestText);
  r.scene = in.Text(kLongestText);
  r.mode = static_cast<int>(in.Signed());
  r.level = static_cast<int>(in.Signed());
  r.vehicle = static_cast<int>(in.Signed());
  // Stops at the first failed read instead of going on for the whole count.
  for (uint64_t n = in.Whole(kMostEntries); n > 0 && in.Ok(); --n) {
    std::string key = in.Text(kLongestText);
    r.progress[key] = static_cast<int>(in.Signed());
  }
  r.inputs = in.Text(kLongestBlock);
  r.buttons.resize(in.Whole(kMostEntries));
  for (std::string& b : r.buttons) b = in.Text(kLongestText);
  r.presses.resize(in.Whole(kMostEntries));
  long last = 0;
  for (RecordedPress& p : r.presses) {
    p.step = last += static_cast<long>(in.Whole(kMostEntries * 1000));
    // The limit is the last valid index: 2 for three buttons. With no buttons the limit is 0,
    // which is no valid index either, so pressesFit below refuses any press in that case.
    p.button = static_cast<uint32_t>(in.Whole(r.buttons.empty() ? 0 : r.buttons.size() - 1));
    p.pressed = in.Byte() != 0;
    for (int i = 0; i < 3; ++i) p.reading[i] = in.Float();
  }
  r.poses.resize(in.Whole(kMostEntries));
  for (uint64_t& h : r.poses) h = in.Fixed64();
  r.rings = Steps(in);
  r.videos = Steps(in);
  r.crashStep = static_cast<long>(in.Signed());
  r.finishStep = static_cast<long>(in.Signed());
  r.steps = static_cast<long>(in.Signed());
  // Held as a plain number until the range check below has passed.
  const uint8_t outcome = in.Byte();
  r.cash = static_cast<int>(in.Signed());
  r.ghost = in.Text(kLongestBlock);
  long tapeSteps = 0;
  const bool pressesFit = r.presses.empty() || !r.buttons.empty();
  // The reads above go unchecked one by one, so this is where a failed one is caught, along with
  // bytes left over and an unknown outcome. The outcome test relies on kTimedOut being the last
  // enumerator.
  if (!in.Ok() || !in.AtEnd() || outcome > static_cast<uint8_t>(RunOutcome::kTimedOut) ||
      r.steps < 0 || !pressesFit || !InputTape::Check(r.inputs, tapeSteps)) {
    error = "damaged (its contents do not add up)";
    return false;
  }
  r.outcome = static_cast<RunOutcome>(outcome);
  // Filled only now, so a refused block leaves the caller's recording as it was.
  out = std::move(r);
  return true;
}

const char* OutcomeName(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::kCompleted:
      return "completed";
    case RunOutcome::kFailed:
      return "failed";
    case RunOutcome::kTimedOut:
      return "timed out";
    case RunOutcome::kUnfinished:
      break;
  }
  return "unfinished";
}

std::string Recording::Title() const {
  switch (mode) {
    case keys::kTraining:
      return "Training lesson " + std::to_string(level);
    case keys::kClassic:
      return "Classic level " + std::to_string(level);
    case keys::kChallenge:
      return "Challenge level " + std::to_string(level);
    default:
      return "the airport shuttle";
  }
}

// Presses hold these indices, so entries may be added at the end but not removed or reordered.
uint32_t Recording::ButtonIndex(const std::string& path) {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] == path) return static_cast<uint32_t>(i);
  buttons.push_back(path);
  return static_cast<uint32_t>(buttons.size() - 1);
}

const char* GameVersion() {
  return TILTWING_VERSION;
}

// Empty both when nothing is kept under the name and when Parse refuses the bytes; only the second
// sets the recording aside.
std::optional<Recording> FindRecordedFlight(tw::Prefs& prefs, const std::string& name) {
  const std::optional<std::string> bytes = prefs.FindRecording(name);
  if (!bytes) return std::nullopt;
  Recording flight;
  std::string error;
  if (Recording::Parse(*bytes, flight, error)) return flight;
  prefs.SetRecordingAside(name, error);
  return std::nullopt;
}

// Copying the parts fixes their order, whatever order glm stores a quaternion in. Since bits are
// compared, 0.0 and -0.0 differ, and so do a quaternion and its negation, though they turn the
// vehicle alike.
uint64_t PoseHash(const glm::vec3& position, const glm::quat& rotation) {
  float parts[7] = {position.x, position.y, position.z, rotation.x,
                    rotation.y, rotation.z, rotation.w};
  return Fnv1a(std::string_view(reinterpret_cast<const char*>(parts), sizeof parts));
}

std::string RecordingName(const std::string& which, int mode, int level) {
  if (mode < keys::kTraining || mode > keys::kChallenge) return which + ".shuttle";
  return which + "." + std::to_string(mode) + "." + std::to_string(level);
}

// On false, mode and level keep the values they had.
bool ParseLevelName(const std::string& name, int& mode, int& level) {
  if (name == "shuttle") {
    mode = level = 0;
    return true;
  }
  struct Kind {
    const char* prefix;
    int mode, last;
  };
  constexpr Kind kKinds[] = {{"lesson", keys::kTraining, keys::kLastLesson},
                             {"classic", keys::kClassic, keys::kLastLevel},
                             {"challenge", keys::kChallenge, keys::kLastLevel}};
  for (const Kind& k : kKinds) {
    const size_t n = std::strlen(k.prefix);
    // One or two characters must follow the prefix: "classic12" goes on, "classic" and
    // "classic123" do not.
    if (name.compare(0, n, k.prefix) != 0 || name.size() == n || name.size() > n + 2) continue;
    int number = 0;
    for (size_t i = n; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') return false;
      number = number * 10 + (name[i] - '0');
    }
    // The first digit may not be 0, so "classic03" is refused, as are "lesson7" and "classic16",
    // which lie past the last level.
    if (number < 1 || number > k.last || name[n] == '0') return false;
    mode = k.mode;
    level = number;
    return true;
  }
  return false;
}
