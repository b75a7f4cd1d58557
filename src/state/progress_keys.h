#pragma once
// The keys the game's progress is stored under. Integer values only; a missing key reads 0.

#include <string>

namespace keys {

inline constexpr const char* kMode = "Mode";  // 0 none yet, 1 Training, 2 Classic, 3 Challenge
inline constexpr const char* kLevelNo = "levelno";  // 1-based level of the current mode
inline constexpr const char* kCash = "cash";
inline constexpr const char* kRank = "rank";                // -1 before any lesson, then 0 to 5
inline constexpr const char* kRateUsCount = "rateuscount";  // -1 never ask again
inline constexpr const char* kUnlockClassic = "unlockClassic";
inline constexpr const char* kUnlockChallenge = "unlockChallenge";
inline constexpr const char* kVehicle = "vehicle";  // 0-based aircraft last shown in the garage
inline constexpr const char* kGdprPolicy = "GDPRPolicy";  // -1 unanswered, 0 declined, 1 accepted

inline constexpr int kNoRank = -1;  // "rank" before any lesson is passed: no title
inline constexpr int kTraining = 1;
inline constexpr int kClassic = 2;
inline constexpr int kChallenge = 3;

// The highest "levelno" of Training, and of each of the other modes.
inline constexpr int kLastLesson = 6;
inline constexpr int kLastLevel = 15;

// Highest open level of a mode: "Mode1unlocklevelno" for Training.
inline std::string UnlockKey(int mode) {
  return "Mode" + std::to_string(mode) + "unlocklevelno";
}
// Whether aircraft `index` is owned: "vehicle0lock" reads 1 for the first one.
inline std::string OwnershipKey(int index) {
  return "vehicle" + std::to_string(index) + "lock";
}
// The most cash one completion of a level has earned: "best.cash.2.7" for Classic level 7. Written
// when the level is completed, so a level that has it has been completed.
inline std::string BestCashKey(int mode, int level) {
  return "best.cash." + std::to_string(mode) + "." + std::to_string(level);
}
// The quickest completion of a Classic or Challenge level, in hundredths of a second of flight
// (from the first physics step to the completion), the one its ghost flies.
inline std::string BestTimeKey(int mode, int level) {
  return "best.time." + std::to_string(mode) + "." + std::to_string(level);
}
// The highest rank a completion of the level has shown (0 to 5, as "rank").
inline std::string BestRankKey(int mode, int level) {
  return "best.rank." + std::to_string(mode) + "." + std::to_string(level);
}
// Whether `key` is one of the best.* keys of `mode` and `level`.
inline bool IsBestKeyOf(const std::string& key, int mode, int level) {
  const std::string tail = "." + std::to_string(mode) + "." + std::to_string(level);
  return key.starts_with("best.") && key.size() > tail.size() && key.ends_with(tail) &&
         key.find('.', 5) == key.size() - tail.size();
}

}  // namespace keys
