/*
 * Turns an aircraft's contacts into level events: rings pay cash, buildings crash it, runway
 * markers warn, and take-off zones pass or fail a lesson. Entering contacts take effect once, by
 * retagging the object; parking areas and runway stops are tested for as long as contact lasts,
 * since the aircraft arrives moving and must come to rest. Outcomes go to gamecond, and levelOver,
 * set by a crash, closes the landing and lesson paths while the failure is still pending.
 */
#include "level/air_craft_working.h"

#include <algorithm>

#include "level/aeroplane_controller.h"
#include "level/game_complete_script.h"
#include "level/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/animation.h"
#include "presentation/sound_manager.h"
#include "state/counters.h"
#include "state/event_manager.h"
#include "state/progress_keys.h"
#include "state/replay_session.h"

using tw::GameObject;

int AirCraftWorking::TotalLevelCash = 0;

namespace {

constexpr int kCheckPointCash = 500;
constexpr int kParkingCashPerLevel = 3300;
constexpr const char* kHandled = "Untagged";

// Whether `other` carries `tag`; if so it is retagged, so that the contacts it goes on making
// take effect only once.
bool Claim(GameObject& other, const char* tag) {
  if (!other.CompareTag(tag)) return false;
  other.SetTag(kHandled);
  return true;
}

// Does nothing for an unset object or one without a Text component, so callers need no checks of
// their own.
void SetLabel(const tw::Ref<GameObject>& object, std::string text) {
  if (!object) return;
  if (auto* label = object->GetComponent<tw::Text>()) label->text = std::move(text);
}

}  // namespace

void AirCraftWorking::Declare(tw::TypeBuilder<AirCraftWorking>& t) {
  t.Field("gamecond", &AirCraftWorking::gamecond)
      .Field("particles", &AirCraftWorking::particles)
      .Field("sound", &AirCraftWorking::sound)
      .Field("cointext", &AirCraftWorking::cointext)
      .Field("warningText", &AirCraftWorking::warningText)
      .Field("CashText", &AirCraftWorking::CashText)
      .Field("RewardText", &AirCraftWorking::RewardText);
}

void AirCraftWorking::Start() {
  RunwayCheckCount = 0;
  // Static, so it outlives this object; without the reset a new run would start from the last
  // one's cash.
  TotalLevelCash = 0;
  levelOver = false;
  model_ = Object().GetComponent<AeroplaneController>();
  body_ = Object().GetComponent<tw::RigidBody>();
  if (!model_ || !body_)
    tw::LogError("data error: " + Object().Path() +
                 ": AirCraftWorking needs an AeroplaneController and a RigidBody beside it; it "
                 "cannot land");
}

void AirCraftWorking::OnCollisionEnter(GameObject& other) {
  if (Claim(other, "building")) Crash();
}

void AirCraftWorking::OnTriggerEnter(GameObject& other) {
  if (Claim(other, "checkpoint"))
    PassCheckPoint(other);
  else if (Claim(other, "runwayahead"))
    PassRunwayMarker();
  else if (Claim(other, "building"))
    Crash();
  else if (Claim(other, "takeoff"))
    PassLesson(false);
  else if (Claim(other, "takeofffail") && gamecond)
    gamecond->LevelFail(GameCompleteScript::FailCause::kNoTakeOff);
}

void AirCraftWorking::OnTriggerStay(GameObject& other) {
  if (levelOver || !AtRest()) return;
  if (other.CompareTag("parking")) {
    // A parking area reached after the level was lost pays nothing.
    if (gamecond && !gamecond->OutcomeOpen()) return;
    // Switched off before paying, since the tag stays and a later contact could otherwise pay
    // again.
    other.SetActive(false);
    // The award and the completion are one write: a kill between them must not leave the level
    // paid but not advanced, to be paid again on the next run.
    tw::PrefsTransaction completion(GetEngine().GetPrefs());
    // Level number 3 pays 3 * 3300 = 9900.
    UpdateCash(
        counters::Multiply(GetEngine().GetPrefs().GetInt(keys::kLevelNo), kParkingCashPerLevel));
    if (gamecond) gamecond->LevelComplete();
  } else if (other.CompareTag("runwaypark")) {
    other.SetActive(false);
    PassLesson(true);
  }
}

void AirCraftWorking::PassCheckPoint(GameObject& checkpoint) {
  ReplaySession::Current().NoteMark(ReplaySession::Mark::kRing, GetTime().steps);
  UpdateCash(kCheckPointCash);
  GetEngine().Destroy(checkpoint);
  Invoke([this] { ActiveCheckPoint(); }, 0.5);
  if (sound) sound->signalBlinkSounds();
  count += 1;
  if (cointext)
    cointext->text = std::to_string(count) + " / " + std::to_string(LevelManager::TotalRings);
  // Equality lets only the ring that completes the set pass the lesson, in training mode alone and
  // without a landing.
  if (count == LevelManager::TotalRings &&
      GetEngine().GetPrefs().GetInt(keys::kMode) == keys::kTraining)
    PassLesson(false);
}

void AirCraftWorking::PassRunwayMarker() {
  RunwayCheckCount += 1;
  if (RunwayCheckCount < 2) return;  // the first marker only says a runway is ahead
  if (warningText) warningText->SetActive(true);
  SetLabel(warningText, "Reduce Speed");
  Invoke([this] { DisableWarning(); }, 2.0);
}

void AirCraftWorking::Crash() {
  ReplaySession::Current().NoteMark(ReplaySession::Mark::kCrash, GetTime().steps);
  // Set at once, while the failure is reported 2.3 seconds later: in between, coming to rest on a
  // parking area must not win the level.
  levelOver = true;
  if (particles) particles->SetActive(true);
  if (sound) sound->CrashSound();
  StartRoutine(GameFailDelay());
}

void AirCraftWorking::PassLesson(bool landed) {
  // A wrecked aircraft passes nothing, even before its fail dialog shows.
  if (levelOver || !gamecond) return;
  if (landed)
    gamecond->RankUp();
  else
    gamecond->RankUpInFlight();
}

void AirCraftWorking::UpdateCash(int cash) {
  SetLabel(RewardText, "+ " + std::to_string(cash));
  if (RewardText)
    if (auto* pop = RewardText->GetComponent<tw::Animation>()) pop->Play();
  // This run's total, for the label; the award to the stored prefs is separate. Two rings and
  // parking on level 3 show 500 + 500 + 9900 = 10900.
  TotalLevelCash = counters::Add(TotalLevelCash, cash);
  counters::AwardCash(GetEngine().GetPrefs(), cash);
  SetLabel(CashText, std::to_string(TotalLevelCash));
}

void AirCraftWorking::DisableWarning() {
  if (warningText) warningText->SetActive(false);
  SetLabel(warningText, "");
}

void AirCraftWorking::ActiveCheckPoint() {
  EventManager::NextCheckPoint.Raise();
}

tw::Routine AirCraftWorking::GameFailDelay() {
  co_await tw::WaitSeconds{2.3};
  if (gamecond) gamecond->LevelFail(GameCompleteScript::FailCause::kHitBuilding);
}

// The model's altitude is at least 10 whenever its downward ray hits something, so zero or less
// means the ray met nothing and the aircraft's world height is 0 or below. Landing counts only
// there.
bool AirCraftWorking::AtRest() const {
  return model_ && body_ && model_->Altitude() <= 0.0f && Speed() == 0;
}

// Needs body_, which AtRest checks first. 0.9 becomes 0 and 1.2 becomes 1, so anything below 1
// counts as stopped.
int AirCraftWorking::Speed() const {
  // Toward zero; far beyond any aircraft's speed the figure would not fit an int.
  return static_cast<int>(std::min(glm::length(body_->Velocity()), 1e9f));
}
