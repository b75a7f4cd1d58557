/*
 * Moves the passenger one step, then casts a ray from its new place and boards it when the ray
 * meets the player. Boarding switches the object off and adds the fare to the stored cash. The
 * sound board is looked up by name in Start; without one, boarding is silent.
 */
#include "traffic/character_movement.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/animation.h"
#include "presentation/sound_manager.h"
#include "state/progress_keys.h"

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
  const glm::vec3 d = to - from;
  const float distance = glm::length(d);
  // From 0.05 away a step of 0.072 lands on the target. The second test avoids dividing by zero if
  // maxStep is negative.
  if (distance <= maxStep || distance <= 0.0f) return to;
  return from + d / distance * maxStep;
}

void characterMovement::Declare(tw::TypeBuilder<characterMovement>& t) {
  t.Field("dollar", &characterMovement::dollar).Field("cashtext", &characterMovement::cashtext);
}

void characterMovement::Start() {
  tw::GameObject* board = GetEngine().FindByName("SoundManager");
  sound = board ? board->GetComponent<SoundManager>() : nullptr;
}

void characterMovement::FixedUpdate() {
  // Looked up anew each step, so the walk follows whichever door is there now.
  temp = GetEngine().FindWithTag("door");
  if (!temp) {
    tw::LogErrorOnce(reportedNoDoor_, "data error: no object tagged \"door\" for " +
                                          Object().Path() + " to walk to");
    return;
  }
  tw::Transform& t = GetTransform();
  t.SetPosition(MoveTowards(t.Position(), temp->GetTransform().Position(), kStepPerStep));
  hit = tw::RayHit{};
  if (GetEngine().Physics().Raycast(t.Position(), t.Forward(), kReach, hit) &&
      hit.object->CompareTag("Player"))
    Board();
}

void characterMovement::Board() {
  // Guards the cheer alone: a passenger switched on again still pays.
  if (!done) {
    done = true;
    if (sound) sound->ChildHurrah();
  }
  Object().SetActive(false);
  if (auto* effect = dollar ? dollar->GetComponent<tw::Animation>() : nullptr;
      effect && !effect->IsPlaying())
    effect->Play();
  tw::Prefs& prefs = GetEngine().GetPrefs();
  prefs.SetInt(keys::kCash, prefs.GetInt(keys::kCash) + kFare);
  if (cashtext) cashtext->text = std::to_string(prefs.GetInt(keys::kCash));
}
