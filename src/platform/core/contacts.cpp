/*
 * Buffers contacts and hands each one to both of its objects, first to a with b as the other, then
 * the reverse. Push only appends; Dispatch empties the buffer and calls Deliver, which picks the
 * callback by kind.
 */
#include "platform/core/contacts.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace tw {
namespace {

void Deliver(ContactKind kind, GameObject& self, GameObject& other) {
  // Copy first: a handler may add components to its object.
  std::vector<Behaviour*> receivers;
  for (const auto& c : self.Components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsRunning()) receivers.push_back(b);
  for (Behaviour* b : receivers) {
    // A handler called earlier in this loop may have stopped this one.
    if (!b->IsRunning()) continue;
    switch (kind) {
      case ContactKind::TriggerEnter:
        b->OnTriggerEnter(other);
        break;
      case ContactKind::TriggerStay:
        b->OnTriggerStay(other);
        break;
      case ContactKind::TriggerExit:
        b->OnTriggerExit(other);
        break;
      case ContactKind::CollisionEnter:
        b->OnCollisionEnter(other);
        break;
    }
  }
}

}  // namespace

void ContactQueue::Push(ContactKind kind, GameObject& a, GameObject& b) {
  pending_.push_back(Contact{kind, &a, &b});
}

void ContactQueue::Dispatch() {
  std::vector<Contact> batch;
  // Emptied before handlers run, so contacts they push wait for the next Dispatch.
  batch.swap(pending_);
  for (const Contact& c : batch) {
    if (!c.a || !c.b) continue;
    Deliver(c.kind, *c.a, *c.b);
    if (!c.a || !c.b) continue;
    Deliver(c.kind, *c.b, *c.a);
  }
}

}  // namespace tw
