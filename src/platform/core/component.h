#pragma once
// Components and behaviours.
//
// Behaviour lifecycle, in the order the engine calls it:
//   OnCreate     once, when the object is added to a live scene; for a loaded scene after every
//                object exists and every field is set, active or not
//   OnEnable     each time the behaviour starts running: enabled, and its object and all parents
//                active
//   Start        once, before the behaviour's first FixedUpdate or Update, only while it runs
//   FixedUpdate  every physics step (0.02 s of scaled time; none while the time scale is 0)
//   OnTriggerEnter / OnTriggerStay / OnTriggerExit / OnCollisionEnter
//                after each physics step, for contacts collected during it
//   Update       every frame
//   timed routines and delayed calls resume after Update
//   OnDisable    each time it stops running (disabled, object or a parent deactivated, destroyed)
//   OnDestroy    once, when its object is destroyed; its routines and delayed calls end with it
//
// Outside that order, between frames: OnApplicationFocus(false) when the window loses the input
// focus or the app goes to the background (a phone), OnApplicationFocus(true) when it is back;
// only running behaviours are told.

#include <functional>
#include <typeindex>

#include "platform/core/ref.h"

namespace tw {

class Engine;
class GameObject;
class Transform;
class ComponentType;
class Routine;
struct Time;

class Component {
 public:
  virtual ~Component() = default;

  GameObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;
  const ComponentType* Type() const { return type_; }

 protected:
  friend class GameObject;
  virtual void OnCreate() {}

 private:
  GameObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
};

// Which per-step callbacks a behaviour class overrides, so the engine only calls those.
struct BehaviourCallbacks {
  bool update = false;
  bool fixedUpdate = false;
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsRunning() const { return running_; }  // enabled and active in hierarchy

  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void OnTriggerEnter(GameObject& /*other*/) {}
  virtual void OnTriggerStay(GameObject& /*other*/) {}
  virtual void OnTriggerExit(GameObject& /*other*/) {}
  virtual void OnCollisionEnter(GameObject& /*other*/) {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}

  // Timed routines and delayed calls count scaled game time (see routine.h).
  void StartRoutine(Routine routine);
  void StopAllRoutines();
  void Invoke(std::function<void()> call, double seconds);

  const Time& GetTime() const;
  void SetCallbacks(BehaviourCallbacks callbacks) { callbacks_ = callbacks; }
  BehaviourCallbacks Callbacks() const { return callbacks_; }

 private:
  friend class GameObject;
  friend class Engine;
  void RefreshRunning();

  bool enabled_ = true;
  bool running_ = false;
  bool started_ = false;
  BehaviourCallbacks callbacks_;
  int updateSlot_ = -1;
  int fixedSlot_ = -1;
  int startSlot_ = -1;
};

// Overrides are detected from the member's type: an inherited Update has type void
// (Behaviour::*)().
template <class T>
BehaviourCallbacks CallbacksOf() {
  return BehaviourCallbacks{
      .update = !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>,
      .fixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>,
  };
}

const ComponentType* FindComponentType(std::type_index type);
template <class T>
const ComponentType* FindComponentType() {
  return FindComponentType(std::type_index(typeid(T)));
}

}  // namespace tw
