#pragma once
// The engine as behaviours see it: objects, time, input, preferences, scenes, physics. It owns
// the scene's objects, the behaviour lists, time, routines, input, the preferences store and the
// scene manager. Whoever runs the engine (the executable, the scene loader, test harnesses) holds
// an EngineHost (engine_host.h), which adds the frame and the scene building. The lifecycle and
// the order of a frame: docs/engine.md.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/contacts.h"
#include "platform/core/dialog_turns.h"
#include "platform/core/input.h"
#include "platform/core/prefs.h"
#include "platform/core/routine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

namespace tw {

class AdNetworks;
class Behaviour;
class EngineHost;
class GameObject;
class PhysicsWorld;

class Engine {
 public:
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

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
  SceneManager& Scenes() { return scenes_; }
  PhysicsWorld& Physics() { return *physics_; }
  // The ad networks' stand-ins; their events are handed out after the routines of each frame.
  AdNetworks& Ads() { return *ads_; }
  // Which open dialog the player sees; a scene load asked for waits while a dialog that waited
  // behind the one answered is still to be seen.
  DialogTurns& Dialogs() { return dialogs_; }
  const DialogTurns& Dialogs() const { return dialogs_; }

  // The game asks to end (the exit dialog's yes): the frame loops stop once this frame is over.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Told of every press and release of an on-screen button, after its bindings ran: a flight's
  // recording keeps the player's answers to its dialogs. One watcher at a time; an empty one
  // stops it.
  using ButtonWatcher = std::function<void(GameObject& button, bool pressed)>;
  void WatchButtons(ButtonWatcher watcher) { buttonWatcher_ = std::move(watcher); }
  void ButtonWorked(GameObject& button, bool pressed) {
    if (buttonWatcher_) buttonWatcher_(button, pressed);
  }

  // A short message for the player, shown by the window at the top of the screen for a few
  // seconds of real time (a page no browser could open); a newer one replaces it.
  void ShowNotice(std::string text);
  // The notice on screen now, or "" once its time is up.
  std::string_view Notice() const;

 private:
  // Only a host makes an engine, so every Engine is an EngineHost.
  friend class EngineHost;
  Engine();
  EngineHost& Host();

  // The host's side, made public by EngineHost (see engine_host.h for what each does).
  void Frame(double realSeconds);
  void SetFrameEndHook(std::function<void()> hook) { frameEnd_ = std::move(hook); }
  const std::function<void()>& FrameEndHook() const { return frameEnd_; }
  // Gives back the store it replaces (a replay sets the player's aside for a copy).
  std::unique_ptr<Prefs> SetPrefs(std::unique_ptr<Prefs> prefs) {
    return std::exchange(prefs_, std::move(prefs));
  }
  void SetPhysicsStep(std::function<void(double dt)> step) { physicsStep_ = std::move(step); }
  GameObject& StageRoot(std::string name);
  GameObject& CreateDormant(std::string name, GameObject& parent);
  const std::vector<std::unique_ptr<GameObject>>& Staged() const { return staged_; }
  void CommitStaged();
  void DiscardStaged();
  void DestroyAllExceptSurvivors();
  size_t RunningUpdateCount() const { return updaters_.list.size(); }
  bool InCallbacks() const { return inCallbacks_; }
  // The engine's own queues: behaviours reach them through StartRoutine, Invoke and the contact
  // callbacks, the physics world fills the contacts.
  RoutineScheduler& Routines() { return routines_; }
  ContactQueue& Contacts() { return contacts_; }

  friend class Behaviour;
  friend class PhysicsWorld;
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
  DialogTurns dialogs_;
  RoutineScheduler routines_;
  ContactQueue contacts_;
  std::unique_ptr<PhysicsWorld> physics_;  // outlives every object: colliders leave it as they go
  std::shared_ptr<AdNetworks> ads_;        // ad objects hold it weakly: they outlive the engine
  std::function<void(double)> physicsStep_;
  std::function<void()> frameEnd_;
  ButtonWatcher buttonWatcher_;
  bool inCallbacks_ = false;
  bool quitRequested_ = false;
  std::string notice_;
  double noticeUntil_ = 0.0;  // real time
};

}  // namespace tw
