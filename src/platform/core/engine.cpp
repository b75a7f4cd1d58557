/*
 * Runs the game frame by frame and owns its objects. Frame goes through starts, fixed steps,
 * updates, routines and ad events, and applies a pending scene load once the callbacks are over.
 * Running behaviours sit in lists of raw pointers, each behaviour remembering its own index, and
 * one that leaves puts a null in its place so that a loop in progress stays valid. Destroy merely
 * queues an object; FlushDestroyed removes it at set points. A new scene is built in staged_ and
 * swapped in by CommitStaged.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/ads/ad_networks.h"
#include "platform/core/component.h"
#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

namespace tw {

Engine::Engine()
    : prefs_(std::make_unique<MemoryPrefs>()),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      ads_(std::make_shared<AdNetworks>(*this)) {
  physicsStep_ = [this](double dt) { physics_->Step(dt); };
}

EngineHost& Engine::Host() {
  return static_cast<EngineHost&>(*this);  // the constructor is EngineHost's alone
}

Engine::~Engine() {
  // With no survivors left, the next call destroys every root, and OnDestroy runs while the
  // engine's members still exist. Staged objects are then simply freed.
  survivors_.clear();
  DestroyAllExceptSurvivors();
  staged_.clear();
}

namespace {
constexpr double kNoticeSeconds = 4.0;  // long enough to read a link
}

void Engine::ShowNotice(std::string text) {
  notice_ = std::move(text);
  // Counted in real time: a notice shown at 10.0 is returned up to, but not at, 14.0.
  noticeUntil_ = time_.realTime + kNoticeSeconds;
}

// The view points into notice_, so it must not be kept past the next ShowNotice.
std::string_view Engine::Notice() const {
  return time_.realTime < noticeUntil_ ? std::string_view(notice_) : std::string_view();
}

// ---- frame --------------------------------------------------------------------------------

void Engine::Frame(double realSeconds) {
  TW_ASSERT(!inCallbacks_, "Engine::Frame called from inside a frame");
  inCallbacks_ = true;
  time_.BeginFrame(realSeconds);
  // Before the steps are counted: a new scene's Start may freeze time (a level behind its
  // objective), and then not a single step of physics, input or contacts may run.
  RunStarts();
  // A scene being left stands still while it waits for the player to answer the dialogs behind
  // the one that left it: nobody is at the controls by then.
  const int steps = time_.AdvanceScaled(dialogs_.HoldsLoad());
  // Each step is complete in itself: contacts are handed out, destroyed objects removed and newly
  // enabled behaviours started before the next step's FixedUpdate.
  for (int i = 0; i < steps; ++i) {
    ++time_.steps;
    RunFixedUpdates();
    if (physicsStep_) physicsStep_(Time::kFixedDelta);
    contacts_.Dispatch();
    FlushDestroyed();
    RunStarts();
  }
  RunUpdates();
  routines_.Advance(time_.time);
  ads_->Deliver();
  contacts_.Dispatch();  // objects that left the physics world this frame
  FlushDestroyed();
  // Must be cleared before ApplyPending, since CommitStaged asserts that no behaviours are
  // running.
  inCallbacks_ = false;
  // While a load is held, the answered marks are kept too, as they are what holds it.
  if (!dialogs_.HoldsLoad()) {
    scenes_.ApplyPending(Host());
    dialogs_.ForgetAnswers();
  }
  input_.EndFrame();
  prefs_->RetryPendingWrites();
  if (frameEnd_) frameEnd_();
}

void Engine::RunStarts() {
  // Start may enable further behaviours; they start in this same pass.
  for (size_t i = 0; i < starters_.list.size(); ++i) {
    Behaviour* b = starters_.list[i];
    if (!b) continue;
    // Leaving the start list and joining the update lists both come before Start. A Start that
    // disables its own behaviour then takes it out of those lists again, and enabling it later
    // does not start it twice.
    Remove(starters_, b->startSlot_);
    b->started_ = true;
    if (b->callbacks_.fixedUpdate) Add(fixedUpdaters_, *b, b->fixedSlot_);
    if (b->callbacks_.update) Add(updaters_, *b, b->updateSlot_);
    b->Start();
  }
  // Nothing but nulls is left by now, so no slot needs renumbering.
  starters_.list.clear();
  starters_.holes = false;
}

void Engine::RunFixedUpdates() {
  // The count is fixed up front, so behaviours added during the pass wait for the next one. Access
  // is by index because an addition may reallocate the list.
  const size_t count = fixedUpdaters_.list.size();
  for (size_t i = 0; i < count; ++i)
    if (Behaviour* b = fixedUpdaters_.list[i]) b->FixedUpdate();
  Compact(fixedUpdaters_, &Behaviour::fixedSlot_);
}

void Engine::RunUpdates() {
  const size_t count = updaters_.list.size();
  for (size_t i = 0; i < count; ++i)
    if (Behaviour* b = updaters_.list[i]) b->Update();
  // Compacting waits until the loop is over; doing it earlier would shift entries under the index.
  Compact(updaters_, &Behaviour::updateSlot_);
}

// ---- behaviour lists ----------------------------------------------------------------------

void Engine::Add(Slots& s, Behaviour& b, int& slot) {
  // A slot of 0 or more means already listed, which keeps a behaviour from being called twice per
  // pass.
  if (slot >= 0) return;
  slot = static_cast<int>(s.list.size());
  s.list.push_back(&b);
}

void Engine::Remove(Slots& s, int& slot) {
  if (slot < 0) return;
  // Erasing instead would shift the later entries and make the slots their behaviours hold wrong.
  s.list[slot] = nullptr;
  s.holes = true;
  slot = -1;
}

// Closes the gaps while keeping the order: [A, null, C] becomes [A, C] and C's slot goes from 2 to
// 1.
void Engine::Compact(Slots& s, int Behaviour::*slot) {
  if (!s.holes) return;
  size_t out = 0;
  for (Behaviour* b : s.list) {
    if (!b) continue;
    b->*slot = static_cast<int>(out);
    s.list[out++] = b;
  }
  s.list.resize(out);
  s.holes = false;
}

void Engine::Schedule(Behaviour& b) {
  // A behaviour not yet started goes through the start list, and RunStarts adds it to the update
  // lists. One that is enabled again goes straight back to them.
  if (!b.started_) {
    Add(starters_, b, b.startSlot_);
    return;
  }
  if (b.callbacks_.fixedUpdate) Add(fixedUpdaters_, b, b.fixedSlot_);
  if (b.callbacks_.update) Add(updaters_, b, b.updateSlot_);
}

void Engine::Unschedule(Behaviour& b) {
  Remove(starters_, b.startSlot_);
  Remove(fixedUpdaters_, b.fixedSlot_);
  Remove(updaters_, b.updateSlot_);
}

// ---- objects ------------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  if (parent) {
    object->parent_ = parent;
    parent->children_.push_back(std::move(object));
    // The object is already in its parent's list when it wakes, so callbacks find it in place.
    // Under a parent that is not live it stays dormant.
    if (parent->live_) {
      ref.Wake();
      ref.RefreshActive();
    }
  } else {
    roots_.push_back(std::move(object));
    ref.Wake();
    ref.RefreshActive();
  }
  return ref;
}

GameObject& Engine::StageRoot(std::string name) {
  staged_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  return *staged_.back();
}

GameObject& Engine::CreateDormant(std::string name, GameObject& parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  // Not woken here, even if the parent is live.
  object->parent_ = &parent;
  parent.children_.push_back(std::move(object));
  return *parent.children_.back();
}

void Engine::CommitStaged() {
  TW_ASSERT(!inCallbacks_,
            "a scene was replaced while behaviours run: call SceneManager::LoadScene, which "
            "applies at the end of the frame");
  // The old scene goes first, its OnDestroy calls included, before any new root joins roots_.
  DestroyAllExceptSurvivors();
  std::vector<GameObject*> added;
  for (auto& root : staged_) {
    added.push_back(root.get());
    roots_.push_back(std::move(root));
  }
  staged_.clear();
  // Two passes, so every new root has woken before the first is activated. They walk `added`
  // because callbacks may create roots and reallocate roots_.
  for (GameObject* root : added) root->Wake();
  for (GameObject* root : added) root->RefreshActive();
}

void Engine::DiscardStaged() {
  staged_.clear();
}

void Engine::Destroy(GameObject& object) {
  if (object.destroyRequested_) return;
  // The flag makes repeated requests harmless; the object stays usable until the flush.
  object.destroyRequested_ = true;
  destroyQueue_.emplace_back(&object);
}

void Engine::FlushDestroyed() {
  // OnDestroy may destroy further objects, so batches are taken until the queue stays empty. A Ref
  // reads null if its object already went along with a parent.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<GameObject>> batch;
    batch.swap(destroyQueue_);
    for (auto& ref : batch)
      if (GameObject* object = ref.get()) DestroyNow(*object);
  }
}

namespace {

void CallOnDestroy(GameObject& object, RoutineScheduler& routines) {
  for (const auto& c : object.Components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      b->OnDestroy();
      // Comes after OnDestroy, so that routines started there are dropped as well.
      routines.Forget(*b);
    }
  for (size_t i = 0; i < object.ChildCount(); ++i) CallOnDestroy(*object.Child(i), routines);
}

}  // namespace

void Engine::DestroyNow(GameObject& object) {
  object.destroying_ = true;
  object.RefreshActive();  // OnDisable below, parents before children
  Ref<GameObject> alive(&object);
  CallOnDestroy(object, routines_);
  // The callbacks above may already have led to the object being freed.
  if (!alive) return;
  // Its colliders left the world above; the objects it touched hear of it while it still exists.
  contacts_.Dispatch();
  // survivors_ holds raw pointers, so the entry must go before the object is freed.
  std::erase(survivors_, &object);
  Detach(object);  // frees the object and everything below it
}

std::unique_ptr<GameObject> Engine::Detach(GameObject& object) {
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [&](const auto& p) { return p.get() == &object; });
  if (it == siblings.end()) return nullptr;
  // Ownership is moved out before the erase, so the sibling list is already in order when the
  // caller lets the object go.
  std::unique_ptr<GameObject> owned = std::move(*it);
  siblings.erase(it);
  return owned;
}

void Engine::DontDestroyOnLoad(GameObject& root) {
  if (root.Parent()) {
    LogError("DontDestroyOnLoad(" + root.Path() + "): only root objects can survive scene loads");
    return;
  }
  if (!SurvivesLoads(root)) survivors_.push_back(&root);
}

bool Engine::SurvivesLoads(const GameObject& root) const {
  return std::find(survivors_.begin(), survivors_.end(), &root) != survivors_.end();
}

void Engine::DestroyAllExceptSurvivors() {
  // Destroy only queues, so roots_ does not change during this loop; the flush then removes the
  // objects at once.
  for (auto& root : roots_)
    if (!SurvivesLoads(*root)) Destroy(*root);
  FlushDestroyed();
}

GameObject* Engine::Root(size_t index) const {
  return index < roots_.size() ? roots_[index].get() : nullptr;
}

// For "A/B/C" it looks for a root "A" and asks it for "B/C". Roots may share a name: if one lacks
// the rest of the path, the next is tried.
GameObject* Engine::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->Name() != rootName) continue;
    if (slash == std::string_view::npos) return root.get();
    if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

namespace {

// Depth first, a parent before its children. An inactive object ends the search of its whole
// branch, as nothing below it can be active in the hierarchy.
template <class Match>
GameObject* FindActive(GameObject& object, const Match& match) {
  if (!object.ActiveInHierarchy()) return nullptr;
  if (match(object)) return &object;
  for (size_t i = 0; i < object.ChildCount(); ++i)
    if (GameObject* found = FindActive(*object.Child(i), match)) return found;
  return nullptr;
}

}  // namespace

GameObject* Engine::FindByName(std::string_view name) const {
  for (const auto& root : roots_)
    if (GameObject* found = FindActive(*root, [&](GameObject& o) { return o.Name() == name; }))
      return found;
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& root : roots_)
    if (GameObject* found = FindActive(*root, [&](GameObject& o) { return o.CompareTag(tag); }))
      return found;
  return nullptr;
}

}  // namespace tw
