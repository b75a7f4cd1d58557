/*
 * Connects components to their object and engine and keeps each behaviour's running state.
 * RefreshRunning compares what the state should be with what was last acted on, and schedules or
 * unschedules only on a change. Routines and delayed calls are registered under the behaviour, so
 * its destructor can have them forgotten.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace tw {

Transform& Component::GetTransform() const {
  return object_->GetTransform();
}
Engine& Component::GetEngine() const {
  return object_->GetEngine();
}

Behaviour::~Behaviour() {
  // Normally the engine has already unscheduled us through OnDestroy; this covers objects that
  // were never woken or engines torn down mid-frame.
  if (updateSlot_ >= 0 || fixedSlot_ >= 0 || startSlot_ >= 0) GetEngine().Unschedule(*this);
  GetEngine().Routines().Forget(*this);
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshRunning();
}

void Behaviour::RefreshRunning() {
  bool shouldRun = enabled_ && Object().ActiveInHierarchy();
  if (shouldRun == running_) return;
  // Updated before the callbacks, so a nested refresh from OnEnable or OnDisable compares against
  // the new state and does not repeat the transition.
  running_ = shouldRun;
  if (running_) {
    GetEngine().Schedule(*this);
    OnEnable();
  } else {
    GetEngine().Unschedule(*this);
    OnDisable();
  }
}

void Behaviour::StartRoutine(Routine routine) {
  GetEngine().Routines().Start(*this, std::move(routine), GetEngine().GetTime().time);
}

void Behaviour::StopAllRoutines() {
  GetEngine().Routines().StopAll(*this);
}

void Behaviour::Invoke(std::function<void()> call, double seconds) {
  GetEngine().Routines().Invoke(*this, std::move(call), seconds, GetEngine().GetTime().time);
}

const Time& Behaviour::GetTime() const {
  return GetEngine().GetTime();
}

const ComponentType* FindComponentType(std::type_index type) {
  return TypeRegistry::Global().Find(type);
}

}  // namespace tw
