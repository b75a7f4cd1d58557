// The step's touching pairs, turned into trigger and collision reports queued for the behaviours.

#include <algorithm>
#include <vector>

#include "platform/core/contacts.h"
#include "platform/core/engine.h"
#include "platform/physics/backend/physics_world_impl.h"

namespace tw {

// Each step's touching pairs are compared with the last step's, and the differences are queued as
// contact reports. CollectContacts sorts Bullet's manifolds into trigger and collision pairs, and
// Report merges each list with the remembered one, then replaces it. LeaveContacts drops an
// entry's pairs from that memory; it must run while the entry is alive, since pairs hold raw
// pointers.
void PhysicsWorld::Impl::LeaveContacts(PhysicsEntry& e) {
  auto involves = [&](const Pair& p) { return p.first == &e || p.second == &e; };
  for (const Pair& p : triggerPairs)
    if (involves(p))
      engine.Contacts().Push(ContactKind::TriggerExit, *p.first->object, *p.second->object);
  std::erase_if(triggerPairs, involves);
  std::erase_if(collisionPairs, involves);
}

void PhysicsWorld::Impl::CollectContacts() {
  std::vector<Pair> triggers, collisions;
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    PhysicsEntry* a = EntryOf(m->getBody0());
    PhysicsEntry* b = EntryOf(m->getBody1());
    const bool trigger =
        a->kind == PhysicsEntry::Kind::Trigger || b->kind == PhysicsEntry::Kind::Trigger;
    // Two triggers never report each other.
    if (trigger && a->kind == b->kind) continue;
    const bool ownTrigger =
        (a->carrier && a->carrier == b->body) || (b->carrier && b->carrier == a->body);
    if (trigger && ownTrigger) continue;
    // Resting contacts hover around zero distance; a small allowance keeps them one contact.
    const float touching = trigger ? 0.0f : 0.01f;
    bool touches = false;
    // A manifold can exist with no points, or only separated ones, so the distances decide.
    for (int p = 0; p < m->getNumContacts() && !touches; ++p)
      touches = m->getContactPoint(p).getDistance() <= touching;
    // Ordering by serial makes a pair equal to itself whichever body Bullet lists first.
    if (touches) (trigger ? triggers : collisions).push_back(Ordered(a, b));
  }
  Report(triggers, triggerPairs, true);
  Report(collisions, collisionPairs, false);
}

void PhysicsWorld::Impl::Report(std::vector<Pair>& now, std::vector<Pair>& before, bool trigger) {
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
  ContactQueue& q = engine.Contacts();
  auto push = [&](ContactKind k, const Pair& p) { q.Push(k, *p.first->object, *p.second->object); };
  size_t i = 0, j = 0;
  // Both lists are sorted and free of duplicates, so one pass suffices: before {(1,2),(3,4)} and
  // now {(1,2),(2,5)} give stay, enter, exit for triggers, but only the enter for collisions.
  while (i < now.size() || j < before.size()) {
    if (j == before.size() || (i < now.size() && now[i] < before[j])) {
      push(trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter, now[i++]);
    } else if (i == now.size() || before[j] < now[i]) {
      if (trigger) push(ContactKind::TriggerExit, before[j]);
      ++j;
    } else {
      if (trigger) push(ContactKind::TriggerStay, now[i]);
      ++i, ++j;
    }
  }
  // Keeps the sorted list for the next merge.
  before.swap(now);
}

}  // namespace tw
