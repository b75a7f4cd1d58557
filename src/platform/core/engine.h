#pragma once
// The engine: owns the scene's objects, the behaviour lists, time, routines, input, the
// preferences store and the scene manager, and lays out one frame in Frame().

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/contacts.h"
#include "platform/core/input.h"
#include "platform/core/prefs.h"
#include "platform/core/routine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

namespace tw {

class AdNetworks;
class Behaviour;
class GameObject;
class PhysicsWorld;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // One frame of `realSeconds`:
  //   1. Start for behaviours that have not started
  //   2. per physics step: FixedUpdate, physics, contact dispatch, destruction, Start
  //   3. Update
  //   4. timed routines and delayed calls, then the ad networks' events that are due
  //   5. contacts ended since the last step (an object deactivated), destruction of objects
  //      destroyed this frame
  //   6. a requested scene load
  //   7. this frame's input edges end
  //   8. progress writes the disk refused are tried again
  //   9. the frame-end hook: the window draws the frame and collects the next frame's input
  void Frame(double realSeconds);
  void SetFrameEndHook(std::function<void()> hook) { frameEnd_ = std::move(hook); }

  // A new object at the end of `parent`'s children (or of the roots), active and live.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Removed at the next flush point (after a physics step's contacts, or at the end of the
  // frame): disabled, OnDestroy, then taken out of its parent's children.
  void Destroy(GameObject& object);
  void DontDestroyOnLoad(GameObject& root);
  bool SurvivesLoads(const GameObject& root) const;

  size_t RootCount() const { return roots_.size(); }
  GameObject* Root(size_t index) const;
  // "Root/Child/Grandchild"; inactive objects are found too.
  GameObject* Find(std::string_view path) const;
  // First active object with the name or the tag, in hierarchy order.
  GameObject* FindByName(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;

  Time& GetTime() { return time_; }
  DeviceInput& Input() { return input_; }
  Prefs& GetPrefs() { return *prefs_; }
  void SetPrefs(std::unique_ptr<Prefs> prefs) { prefs_ = std::move(prefs); }
  SceneManager& Scenes() { return scenes_; }
  RoutineScheduler& Routines() { return routines_; }
  ContactQueue& Contacts() { return contacts_; }
  PhysicsWorld& Physics() { return *physics_; }
  // The ad networks' stand-ins; their events are handed out after the routines of each frame.
  AdNetworks& Ads() { return *ads_; }
  // Runs once per physics step after FixedUpdate; the physics world by default. Tests may swap
  // in their own.
  void SetPhysicsStep(std::function<void(double dt)> step) { physicsStep_ = std::move(step); }

  // Scene building. A scene is built into a staging area of dormant objects that fire no
  // callbacks; CommitStaged replaces the current scene (all but the survivors) with it and wakes
  // it: OnCreate for every new behaviour, then OnEnable for the running ones. DiscardStaged drops
  // it without a trace, for scene data that failed to load.
  GameObject& StageRoot(std::string name);
  GameObject& CreateDormant(std::string name, GameObject& parent);
  const std::vector<std::unique_ptr<GameObject>>& Staged() const { return staged_; }
  void CommitStaged();
  void DiscardStaged();
  void DestroyAllExceptSurvivors();  // what a scene load does first

  // The game asks to end (the exit dialog's yes): the frame loops stop once this frame is over.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  size_t RunningUpdateCount() const { return updaters_.list.size(); }
  // True while behaviours are being called; structural work like replacing the scene waits.
  bool InCallbacks() const { return inCallbacks_; }

 private:
  friend class Behaviour;
  struct Slots {
    std::vector<Behaviour*> list;
    bool holes = false;
  };
  void Schedule(Behaviour& b);    // started running
  void Unschedule(Behaviour& b);  // stopped running
  static void Add(Slots& s, Behaviour& b, int& slot);
  static void Remove(Slots& s, int& slot);
  static void Compact(Slots& s, int Behaviour::*slot);
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void FlushDestroyed();
  void DestroyNow(GameObject& object);
  std::unique_ptr<GameObject> Detach(GameObject& object);

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<std::unique_ptr<GameObject>> staged_;
  std::vector<const GameObject*> survivors_;
  std::vector<Ref<GameObject>> destroyQueue_;
  Slots starters_, fixedUpdaters_, updaters_;
  Time time_;
  DeviceInput input_;
  std::unique_ptr<Prefs> prefs_;
  SceneManager scenes_;
  RoutineScheduler routines_;
  ContactQueue contacts_;
  std::unique_ptr<PhysicsWorld> physics_;  // outlives every object: colliders leave it as they go
  std::shared_ptr<AdNetworks> ads_;        // ad objects hold it weakly: they outlive the engine
  std::function<void(double)> physicsStep_;
  std::function<void()> frameEnd_;
  bool inCallbacks_ = false;
  bool quitRequested_ = false;
};

}  // namespace tw
