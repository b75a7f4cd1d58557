#pragma once
// Components and behaviours. The order the engine calls a behaviour in (its lifecycle) is
// written once, in docs/engine.md.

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
