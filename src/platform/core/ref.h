#pragma once
// A reference to a scene object or component that turns empty when the object is
// destroyed, so a field pointing at a destroyed checkpoint reads as null instead of dangling.

#include <memory>

#include "platform/core/log.h"

namespace tw {

class GameObject;
class Component;

// Every scene object owns one token; references watch it.
using LifeToken = std::shared_ptr<const int>;

const LifeToken& LifeOf(const GameObject& object);
const LifeToken& LifeOf(const Component& component);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target) life_ = LifeOf(*target);
  }

  T* get() const { return life_.expired() ? nullptr : target_; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    TW_ASSERT(p, "dereferenced an empty or destroyed reference: check it with `if (ref)` first");
    return p;
  }
  T& operator*() const { return *operator->(); }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const int> life_;
};

}  // namespace tw
