#pragma once
// Physics contacts are collected while the world steps and handed to behaviours after the step,
// never from inside the physics engine, so game rules may freely change the scene.

#include <vector>

#include "platform/core/ref.h"

namespace tw {

class GameObject;

enum class ContactKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct Contact {
  ContactKind kind;
  Ref<GameObject> a;
  Ref<GameObject> b;
};

class ContactQueue {
 public:
  void Push(ContactKind kind, GameObject& a, GameObject& b);
  // Tells the running behaviours of both objects, each naming the other. A contact whose object
  // has been destroyed meanwhile is dropped.
  void Dispatch();
  bool Empty() const { return pending_.empty(); }

 private:
  std::vector<Contact> pending_;
};

}  // namespace tw
