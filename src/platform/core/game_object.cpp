/*
 * Implements the object tree and its two states: live, set once by Wake, and active in the
 * hierarchy, recomputed by RefreshActive. Wake gives OnCreate to a subtree; RefreshActive then
 * passes activity changes to behaviours and down to children. The engine calls them in that order,
 * and AttachComponent does the same for a component added to a live object.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"

namespace tw {

const LifeToken& LifeOf(const GameObject& object) {
  return object.Life();
}
// A component shares its object's token, so references to either end together.
const LifeToken& LifeOf(const Component& component) {
  return component.Object().Life();
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children first, then our components, so nothing outlives what it belongs to.
  children_.clear();
  components_.clear();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::RefreshActive() {
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  // All four must hold. An object switched on under an inactive parent stays inactive until the
  // parent's own refresh reaches it.
  bool now = live_ && !destroying_ && activeSelf_ && parentActive;
  if (now == activeInHierarchy_) return;
  // Stored before the callbacks, because children read it through parent_ and a nested SetActive
  // compares against it.
  activeInHierarchy_ = now;
  // Indexes, not iterators: a callback may add components or children.
  for (size_t i = 0; i < components_.size(); ++i)
    if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) b->RefreshRunning();
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive();
}

void GameObject::Wake() {
  // A child created by an OnCreate above is already awake when the loop below gets to it, and
  // stops here.
  if (live_) return;
  live_ = true;
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnCreate();
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Wake();
}

GameObject* GameObject::Child(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

int GameObject::SiblingIndex() const {
  if (!parent_) return -1;
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return static_cast<int>(i);
  return -1;
}

// Empty parts and "." are skipped, so an empty path gives this object. "../B" steps to the parent,
// then to its first child named B; ".." from a root gives null.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    const GameObject* next = nullptr;
    if (part == "..") {
      next = at->parent_;
    } else {
      for (const auto& c : at->children_)
        if (c->name_ == part) {
          next = c.get();
          break;
        }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Component* GameObject::GetComponent(const ComponentType& type) const {
  for (const auto& c : components_)
    if (c->Type() == &type) return c.get();
  // Types are compared by address, so only the exact type matches.
  return nullptr;
}

Component& GameObject::AddComponent(const ComponentType& type) {
  return AttachComponent(type.Create(), &type);
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component,
                                       const ComponentType* type) {
  Component& c = *component;
  c.object_ = this;
  c.type_ = type;
  components_.push_back(std::move(component));
  // On a dormant object OnCreate is left to Wake.
  if (live_) {
    c.OnCreate();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) b->RefreshRunning();
  }
  return c;
}

}  // namespace tw

namespace tw {

GameObject* ChildOrDataError(const GameObject* parent, int index, std::string_view role) {
  if (!parent) {
    LogError("data error: " + std::string(role) + ": the parent object is not set");
    return nullptr;
  }
  // With 3 children, 0 to 2 pass; -1 and 3 are logged and give null.
  if (index < 0 || static_cast<size_t>(index) >= parent->ChildCount()) {
    LogError("data error: " + std::string(role) + ": \"" + parent->Path() + "\" has no child " +
             std::to_string(index) + " (it has " + std::to_string(parent->ChildCount()) + ")");
    return nullptr;
  }
  return parent->Child(static_cast<size_t>(index));
}

}  // namespace tw
