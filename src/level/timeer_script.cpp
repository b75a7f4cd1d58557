#include "level/timeer_script.h"

#include <cmath>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "state/constants.h"
#include "state/progress_keys.h"

namespace {
// Frame times summed in binary fractions land a hair either side of the allowance.
constexpr double kEndTolerance = 1e-9;
}  // namespace

std::string ClockText(int minutes, int seconds) {
  return "0" + std::to_string(minutes) + (seconds > 9 ? " : " : " : 0") + std::to_string(seconds);
}

void TimeerScript::Declare(tw::TypeBuilder<TimeerScript>& t) {
  t.Field("time", &TimeerScript::time)
      .Field("controls", &TimeerScript::controls)
      .Field("levelMin", &TimeerScript::levelMin, {0.0, 600.0})
      .Field("levelSec", &TimeerScript::levelSec, {0.0, 3600.0});
}

std::optional<std::pair<int, float>> TimeerScript::Allowance(int levelno) const {
  const size_t index = levelno >= 1 ? static_cast<size_t>(levelno) - 1 : SIZE_MAX;
  if (index < levelMin.size() && index < levelSec.size())
    return std::pair{levelMin[index], levelSec[index]};
  tw::LogError("data error: " + Object().Path() + ": TimeerScript has no time for level " +
               std::to_string(levelno) + " (levelMin has " + std::to_string(levelMin.size()) +
               " entries, levelSec " + std::to_string(levelSec.size()) +
               "); the level runs without a countdown");
  return std::nullopt;
}

void TimeerScript::Start() {
  const auto allowed = Allowance(GetEngine().GetPrefs().GetInt(keys::kLevelNo));
  armed_ = allowed.has_value();
  if (!armed_) return;
  min = allowed->first;
  sec = allowed->second;
  left_ = 60.0 * min + sec;
}

void TimeerScript::Update() {
  if (!armed_ || timedOut_ || !Constants::starttime) return;
  Count(GetTime().delta);
}

void TimeerScript::Count(double seconds) {
  // The time left is kept whole so that M minutes and S seconds last exactly 60 M + S seconds of
  // play however the frames fall; a minute gives way only once its seconds are spent.
  left_ -= seconds;
  if (left_ <= kEndTolerance) {
    RunOut();
    return;
  }
  min = static_cast<int>(std::floor(left_ / 60.0));
  sec = static_cast<float>(left_ - 60.0 * min);
  ShowTime();
}

void TimeerScript::RunOut() {
  timedOut_ = true;
  min = 0;
  sec = 0.0f;
  if (controls) controls->SetActive(false);
  timeUp.Raise();
  ShowTime();
}

void TimeerScript::ShowTime() {
  tw::Text* label = time ? time->GetComponent<tw::Text>() : nullptr;
  if (!label) return;
  label->text = ClockText(min, static_cast<int>(sec));  // whole seconds, toward zero
}
