#pragma once
// One flight as the game keeps it: the level and the progress it started from, the player's
// inputs step by step (input_tape.h), the dialogs they answered and at which step, and how it
// ended. Flown again from the same start with the same inputs, the engine gives the same flight
// step for step, whatever the frame rate: that is all a replay, a ghost or a bug report needs.
//
// Kept as one block of bytes with a checksum: a block cut short or changed is refused whole.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tw {
class Prefs;
}

enum class RunOutcome : uint8_t { kUnfinished, kCompleted, kFailed, kTimedOut };
// "completed", "failed", "timed out", "unfinished".
const char* OutcomeName(RunOutcome outcome);

// A button the player pressed or let go of, by its path, between two physics steps.
struct RecordedPress {
  long step = 0;        // the run's steps gone by
  uint32_t button = 0;  // in Recording::buttons
  bool pressed = true;
  glm::vec3 reading{0.0f, 0.0f, -1.0f};  // the device's tilt then: a calibration takes it

  bool operator==(const RecordedPress&) const = default;
};

struct Recording {
  static constexpr long kPoseEvery = 250;  // steps between two poses kept to check a replay by

  std::string version;  // of the game that flew it
  std::string scene;    // of the build list: "Level", "ChallengeLevel", "Shuttle"
  int mode = 0;         // 1 to 3; 0 for the shuttle, which has no levels
  int level = 0;
  int vehicle = 0;
  std::map<std::string, int> progress;  // every progress value at the start

  std::string inputs;  // the tape's bytes
  std::vector<std::string> buttons;
  std::vector<RecordedPress> presses;
  std::vector<uint64_t> poses;  // PoseHash at steps kPoseEvery, 2 kPoseEvery, ...
  std::vector<long> rings;      // the step each ring was passed at
  std::vector<long> videos;     // the steps a rewarded video let the flight go on at
  long crashStep = 0;           // 0: it never crashed
  long finishStep = 0;          // the step it was completed at, 0 if never
  long steps = 0;               // physics steps it lasted

  RunOutcome outcome = RunOutcome::kUnfinished;
  int cash = 0;       // earned in the flight
  std::string ghost;  // the vehicle's track (ghost_track.h), kept with a best flight only

  std::string Serialize() const;
  // False, with what is wrong in `error`, for bytes that are not a whole recording.
  static bool Parse(const std::string& bytes, Recording& out, std::string& error);

  // "Classic level 3", "the airport shuttle".
  std::string Title() const;
  uint32_t ButtonIndex(const std::string& path);  // adds it the first time
};

// The game's version, as a recording names the game that flew it.
const char* GameVersion();

// The flight the store keeps under `name`; one it cannot read is set aside (and logged), and the
// game goes on without it.
std::optional<Recording> FindRecordedFlight(tw::Prefs& prefs, const std::string& name);

// The pose's exact bits, folded: two flights agree on it only if they agree to the last bit.
uint64_t PoseHash(const glm::vec3& position, const glm::quat& rotation);

// What the store keeps a level's flights under: "last.2.1" and "best.2.1" for Classic level 1,
// "last.shuttle" for the shuttle.
std::string RecordingName(const std::string& which, int mode, int level);
// The level a player names on the command line: "classic3", "challenge12", "lesson2", "shuttle".
bool ParseLevelName(const std::string& name, int& mode, int& level);
