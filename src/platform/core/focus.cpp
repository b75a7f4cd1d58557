/*
 * Collects the running behaviours of all active objects, roots in order and parents before
 * children, then calls OnApplicationFocus on each that is still running.
 */
#include "platform/core/focus.h"

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace tw {

namespace {

void Collect(const GameObject& object, std::vector<Ref<Behaviour>>& out) {
  if (!object.ActiveInHierarchy()) return;
  for (const auto& c : object.Components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsRunning()) out.emplace_back(b);
  for (size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i), out);
}

}  // namespace

void SendApplicationFocus(Engine& engine, bool hasFocus) {
  // Collected first: a behaviour may switch others on or off when told.
  std::vector<Ref<Behaviour>> running;
  for (size_t i = 0; i < engine.RootCount(); ++i) Collect(*engine.Root(i), running);
  // An earlier handler may have destroyed or stopped this behaviour, so both are tested right
  // before the call.
  for (const Ref<Behaviour>& b : running)
    if (b && b->IsRunning()) b->OnApplicationFocus(hasFocus);
}

}  // namespace tw
