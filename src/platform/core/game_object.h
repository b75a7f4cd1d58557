#pragma once
// A scene object: name, tag, active flag, transform, ordered children and components.
// Objects are created and destroyed through the Engine, which owns the root objects.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace tw {

class Component;
class ComponentType;
class Engine;

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // Own flag, and whether this object and all its parents are active (what the player sees).
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  GameObject* Parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  GameObject* Child(size_t index) const;  // nullptr past the end
  int SiblingIndex() const;
  // Slash-separated names below this object ("Panel/Counter"); inactive objects are found too.
  GameObject* Find(std::string_view path) const;
  std::string Path() const;  // from its root, e.g. "Canvas/Panel/Counter"

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  Component* GetComponent(const ComponentType& type) const;
  Component& AddComponent(const ComponentType& type);  // as scene data names it
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  Engine& GetEngine() const { return engine_; }
  bool IsDestroyRequested() const { return destroyRequested_; }
  const LifeToken& Life() const { return life_; }

 private:
  friend class Engine;

  Component& AttachComponent(std::unique_ptr<Component> component, const ComponentType* type);
  // Recomputes activeInHierarchy_ here and below and enables or disables behaviours to match.
  void RefreshActive();
  void Wake();  // OnCreate for this subtree, then live

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool live_ = false;  // false while a scene is being built: no callbacks fire yet
  bool destroyRequested_ = false;
  bool destroying_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{*this};
  LifeToken life_ = std::make_shared<const int>(0);
};

}  // namespace tw

#include "platform/core/component.h"

namespace tw {

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  if constexpr (std::is_base_of_v<Behaviour, T>) ref.SetCallbacks(CallbacksOf<T>());
  AttachComponent(std::move(component), FindComponentType<T>());
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

}  // namespace tw

namespace tw {

// Child `index` of `parent`, or null with a data-error line naming `role` when the scene does
// not have it. For indexes that come from saved progress or scene data, never from code.
GameObject* ChildOrDataError(const GameObject* parent, int index, std::string_view role);

}  // namespace tw
