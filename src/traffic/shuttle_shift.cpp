/*
 * Runs the shift from its frozen start to the result dialog. Update checks the bays every frame
 * and ends the shift once, when all have boarded and checkparking has no boarding in progress.
 */
#include "traffic/shuttle_shift.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "presentation/text_typing.h"
#include "state/constants.h"
#include "state/progress_keys.h"
#include "state/replay_session.h"
#include "traffic/checkparking.h"

// A passenger counts as boarded once its object is inactive, so a single active child keeps the
// bay waiting. A bay with no group, or an empty one, counts as boarded.
bool BayBoarded(const tw::GameObject& bay) {
  const tw::GameObject* group = bay.Find("passenger");
  if (!group) return true;
  for (size_t i = 0; i < group->ChildCount(); ++i)
    if (group->Child(i)->ActiveSelf()) return false;
  return true;
}

void ShuttleShift::Declare(tw::TypeBuilder<ShuttleShift>& t) {
  t.Field("bays", &ShuttleShift::bays)
      .Field("resultDialog", &ShuttleShift::resultDialog)
      .Field("cashEarned", &ShuttleShift::cashEarned)
      .Field("cashtext", &ShuttleShift::cashtext)
      .Field("controls", &ShuttleShift::controls)
      .Field("objective", &ShuttleShift::objective)
      .Field("objectiveText", &ShuttleShift::objectiveText);
}

void ShuttleShift::Start() {
  // The shift starts frozen behind its objective, as a level does; the calibration starts it.
  GetEngine().GetTime().timeScale = 0.0;
  cashAtStart_ = GetEngine().GetPrefs().GetInt(keys::kCash);
  if (cashtext) cashtext->text = std::to_string(cashAtStart_);
  if (bays.empty()) tw::LogError("data error: " + Object().Path() + ": ShuttleShift has no bays");
  if (objective) objective->StartTyping(objectiveText);
}

bool ShuttleShift::AllBoarded() const {
  for (const tw::Ref<tw::GameObject>& bay : bays)
    if (bay && !BayBoarded(*bay)) return false;
  // An empty list must not count as finished, or the shift would end on its first frame.
  return !bays.empty();
}

void ShuttleShift::Update() {
  if (complete_ || checkparking::parksucces || !AllBoarded()) return;
  complete_ = true;
  Constants::gameOver = true;
  ReplaySession::Current().NoteOutcome(RunOutcome::kCompleted, GetTime().steps);
  if (controls) controls->SetActive(false);
  // The stored cash is a running total, so the earnings are the difference: 500 at the start and
  // 650 now shows 150.
  if (cashEarned)
    cashEarned->text = std::to_string(GetEngine().GetPrefs().GetInt(keys::kCash) - cashAtStart_);
  if (resultDialog) resultDialog->SetActive(true);
  Invoke([this] { GetEngine().GetTime().timeScale = 0.0; }, kFreezeAfterSeconds);
}
