#include "traffic/shuttle_shift.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/mesh.h"
#include "presentation/text_typing.h"
#include "state/constants.h"
#include "state/progress_keys.h"
#include "state/replay_session.h"
#include "traffic/check_signal_for_player.h"
#include "traffic/checkparking.h"

namespace {

void SetText(const tw::Ref<tw::Text>& text, std::string words) {
  if (text) text->text = std::move(words);
}

// What the marker frames at a bay: its painted floor, or the bay itself.
const tw::GameObject& FloorOf(const tw::GameObject& bay) {
  const tw::GameObject* floor = bay.Find("Floor");
  return floor ? *floor : bay;
}

}  // namespace

bool BayBoarded(const tw::GameObject& bay) {
  const tw::GameObject* group = bay.Find("passenger");
  if (!group) return true;
  for (size_t i = 0; i < group->ChildCount(); ++i)
    if (group->Child(i)->ActiveSelf()) return false;
  return true;
}

std::string MinutesAndSeconds(int seconds) {
  seconds = std::max(seconds, 0);
  const int s = seconds % 60;
  return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void ShuttleShift::Declare(tw::TypeBuilder<ShuttleShift>& t) {
  t.Field("bays", &ShuttleShift::bays)
      .Field("exit", &ShuttleShift::exit)
      .Field("bus", &ShuttleShift::bus)
      .Field("signals", &ShuttleShift::signals)
      .Field("resultDialog", &ShuttleShift::resultDialog)
      .Field("cashEarned", &ShuttleShift::cashEarned)
      .Field("passengersText", &ShuttleShift::passengersText)
      .Field("timeText", &ShuttleShift::timeText)
      .Field("redLightsText", &ShuttleShift::redLightsText)
      .Field("bestText", &ShuttleShift::bestText)
      .Field("cashtext", &ShuttleShift::cashtext)
      .Field("controls", &ShuttleShift::controls)
      .Field("objective", &ShuttleShift::objective)
      .Field("objectiveText", &ShuttleShift::objectiveText);
}

void ShuttleShift::Start() {
  // The shift starts frozen behind its objective, as a level does; the calibration starts it, and
  // frozen time does not count, so its clock starts now.
  GetEngine().GetTime().timeScale = 0.0;
  stepsAtStart_ = GetTime().steps;
  cashAtStart_ = GetEngine().GetPrefs().GetInt(keys::kCash);
  if (cashtext) cashtext->text = std::to_string(cashAtStart_);
  if (bays.empty()) tw::LogError("data error: " + Object().Path() + ": ShuttleShift has no bays");
  if (exit && !exit->GetComponent<tw::Mesh>())
    tw::LogError("data error: " + Object().Path() + ": ShuttleShift.exit " + exit->Path() +
                 " has no Mesh to say where it is; the last boarding ends the shift");
  if (objective) objective->StartTyping(objectiveText);
}

bool ShuttleShift::AllBoarded() const {
  for (const tw::Ref<tw::GameObject>& bay : bays)
    if (bay && !BayBoarded(*bay)) return false;
  return !bays.empty();
}

// Inside the exit's area, across the ground: checked every physics step, so a bus at any frame
// rate is seen there.
bool ShuttleShift::BusAtExit() const {
  const tw::Mesh* area = exit ? exit->GetComponent<tw::Mesh>() : nullptr;
  if (!area) return true;
  if (!bus) return false;
  glm::vec3 centre;
  glm::mat3 half;
  area->WorldBox(centre, half);
  const glm::vec3 from = bus->GetTransform().Position() - centre;
  for (int axis : {0, 2}) {
    const float reach = glm::length(half[axis]);
    if (reach <= 0.0f || std::abs(glm::dot(from, half[axis] / reach)) > reach) return false;
  }
  return true;
}

void ShuttleShift::FixedUpdate() {
  if (complete_ || checkparking::parksucces || !AllBoarded() || !BusAtExit()) return;
  Finish();
}

GoalSighting ShuttleShift::Sight(const tw::Engine&, const tw::Transform&) {
  if (complete_) return {};
  for (const tw::Ref<tw::GameObject>& bay : bays)
    if (bay && !BayBoarded(*bay)) {
      const tw::GameObject& floor = FloorOf(*bay);
      return {true, floor.GetTransform().Position(), &floor, false};
    }
  if (!exit || checkparking::parksucces) return {};
  return {true, exit->GetTransform().Position(), exit.get(), false};
}

int ShuttleShift::PassengersCarried() const {
  int carried = 0;
  for (const tw::Ref<tw::GameObject>& bay : bays)
    if (const tw::GameObject* group = bay ? bay->Find("passenger") : nullptr)
      for (size_t i = 0; i < group->ChildCount(); ++i) carried += !group->Child(i)->ActiveSelf();
  return carried;
}

void ShuttleShift::Finish() {
  complete_ = true;
  Constants::gameOver = true;
  ReplaySession::Current().NoteOutcome(RunOutcome::kCompleted, GetTime().steps);
  if (controls) controls->SetActive(false);
  // Counted in physics steps, the same at any frame rate and in the shift's replay.
  const int seconds = static_cast<int>(
      std::lround(static_cast<double>(GetTime().steps - stepsAtStart_) * tw::Time::kFixedDelta));
  const int redLights = signals ? signals->RedLightsRun() : 0;
  SetText(cashEarned, std::to_string(GetEngine().GetPrefs().GetInt(keys::kCash) - cashAtStart_));
  SetText(passengersText, std::to_string(PassengersCarried()));
  SetText(timeText, MinutesAndSeconds(seconds));
  SetText(redLightsText, std::to_string(redLights));
  ShowBest(seconds, redLights);
  if (resultDialog) resultDialog->SetActive(true);
  Invoke([this] { GetEngine().GetTime().timeScale = 0.0; }, kFreezeAfterSeconds);
}

// The best shift runs the fewest red lights, and of those the quickest.
void ShuttleShift::ShowBest(int seconds, int redLights) {
  tw::Prefs& prefs = GetEngine().GetPrefs();
  const bool first = !prefs.HasKey(keys::kShuttleBestSeconds);
  const int bestSeconds = prefs.GetInt(keys::kShuttleBestSeconds);
  const int bestRedLights = prefs.GetInt(keys::kShuttleBestRedLights);
  const bool better =
      first || redLights < bestRedLights || (redLights == bestRedLights && seconds < bestSeconds);
  if (better) {
    tw::PrefsTransaction together(prefs);
    prefs.SetInt(keys::kShuttleBestSeconds, seconds);
    prefs.SetInt(keys::kShuttleBestRedLights, redLights);
  }
  if (better && !first) {
    SetText(bestText, "A new best shift!");
    return;
  }
  const int shownSeconds = better ? seconds : bestSeconds;
  const int shownRed = better ? redLights : bestRedLights;
  SetText(bestText, "Best shift: " + MinutesAndSeconds(shownSeconds) + ", " +
                        (shownRed == 0   ? std::string("no red lights")
                         : shownRed == 1 ? std::string("1 red light")
                                         : std::to_string(shownRed) + " red lights"));
}
