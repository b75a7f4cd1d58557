/*
 * Drives a whole engine through frames of chosen length and compares what its objects were told
 * with the expected sequence. Recorder components append each callback to a shared journal, so one
 * vector comparison checks which callbacks ran, how often and in what order across objects.
 * Physics steps are 0.02 s apart, so the length given to Frame decides whether FixedUpdate appears
 * in the journal. Destruction and delayed work take effect only inside Frame, so tests request
 * something, run frames and then look. Further tests cover lookup, transforms, routines, contacts
 * and the plain event.
 */
#include <gtest/gtest.h>

#include "platform/core/engine_host.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "test_support.h"

namespace {

using tw::Behaviour;
using Engine = tw::EngineHost;
using tw::GameObject;

// Writes each lifecycle call as "name:Event" into a shared journal.
class Recorder : public Behaviour {
 public:
  // Keeps only a pointer to the caller's journal, so that vector must live at least as long as the
  // component.
  Recorder(std::vector<std::string>& journal, std::string name)
      : journal(&journal), name(std::move(name)) {}
  std::vector<std::string>* journal;
  std::string name;
  // The hooks run after the callback has been noted, so whatever a hook causes lands behind its
  // own entry in the journal.
  std::function<void(Recorder&)> onStart;
  std::function<void(Recorder&)> onUpdate;

  // A null journal turns recording off without touching the callbacks.
  void Note(const char* what) const {
    if (journal) journal->push_back(name + ":" + what);
  }
  void OnCreate() override { Note("Create"); }
  void OnEnable() override { Note("Enable"); }
  void OnDisable() override { Note("Disable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void FixedUpdate() override { Note("Fixed"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  // The joined string is a temporary that lives until the full call ends, long enough for Note to
  // copy it into the journal.
  void OnTriggerEnter(GameObject& other) override { Note(("Enter " + other.Name()).c_str()); }
  void OnCollisionEnter(GameObject& other) override { Note(("Hit " + other.Name()).c_str()); }
  void OnDestroy() override { Note("Destroy"); }
};

// Journal entries carry the object's name. The returned reference lets a test attach a hook or
// switch the component off.
Recorder& AddRecorder(GameObject& object, std::vector<std::string>& journal) {
  return object.AddComponent<Recorder>(journal, object.Name());
}

class Quiet : public Behaviour {};  // overrides no per-step callback

TEST(Lifecycle, FollowsTheDocumentedOrder) {
  std::vector<std::string> journal;  // outlives the engine, which tells it of every OnDestroy
  Engine engine;
  GameObject& a = engine.CreateObject("a");
  AddRecorder(a, journal);
  engine.Frame(0.02);  // exactly one physics step
  engine.Frame(0.02);
  engine.Destroy(a);
  // A frame of zero length still runs Update, which is the third a:Update below, but adds no
  // physics step. The pending destruction follows at its end, with Disable before Destroy.
  engine.Frame(0.0);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:Create", "a:Enable", "a:Start", "a:Fixed",
                                               "a:Update", "a:Fixed", "a:Update", "a:Update",
                                               "a:Disable", "a:Destroy"}));
}

TEST(Lifecycle, DeactivatingAParentDisablesChildrenAndStartWaitsForActivation) {
  std::vector<std::string> journal;
  Engine engine;
  GameObject& parent = engine.CreateObject("parent");
  GameObject& child = engine.CreateObject("child", &parent);
  // Switched off before the recorder is added, so adding it yields Create alone and Enable has to
  // wait for the parent.
  parent.SetActive(false);
  AddRecorder(child, journal);
  engine.Frame(0.01);  // too short for a physics step
  EXPECT_EQ(journal, (std::vector<std::string>{"child:Create"}));
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());

  // Enable comes with the activation itself, Start only in the next frame. Both frames together
  // last 0.011 s, still short of a 0.02 s step, so no Fixed entry shows up.
  parent.SetActive(true);
  engine.Frame(0.001);
  // Toggling after Start gives Disable and Enable at once, without any frame between them.
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"child:Create", "child:Enable", "child:Start",
                                               "child:Update", "child:Disable", "child:Enable"}));
}

TEST(Lifecycle, DisabledBehaviourNeitherStartsNorUpdates) {
  std::vector<std::string> journal;
  Engine engine;
  Recorder& r = AddRecorder(engine.CreateObject("r"), journal);
  // Create and Enable have already run inside AddComponent, so this adds just Disable. The frame
  // below is long enough for several physics steps, yet leaves no trace.
  r.SetEnabled(false);
  engine.Frame(0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"r:Create", "r:Enable", "r:Disable"}));
}

TEST(Lifecycle, OnlyBehavioursWithPerFrameWorkAreScheduled) {
  std::vector<std::string> journal;
  Engine engine;
  for (int i = 0; i < 10; ++i) engine.CreateObject("still").AddComponent<Quiet>();
  AddRecorder(engine.CreateObject("busy"), journal);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.RunningUpdateCount(), 1u);
}

TEST(Lifecycle, NoPhysicsStepsWhileTimeScaleIsZero) {
  std::vector<std::string> journal;
  Engine engine;
  AddRecorder(engine.CreateObject("a"), journal);
  engine.GetTime().timeScale = 0.0;
  RunSeconds(engine, 1.0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:Fixed"), 0);
  engine.GetTime().timeScale = 1.0;
  RunSeconds(engine, 1.0);
  // One second at 0.02 s a step makes 50. The frozen second before it must not be owed, or the
  // count would come out higher.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:Fixed"), 50);
}

TEST(Lifecycle, AStalledFrameRunsAtMostEightPhysicsStepsAndOwesNothingAfter) {
  std::vector<std::string> journal;
  Engine engine;
  int worldSteps = 0;
  // Counts the world's own steps beside the FixedUpdate calls, since the cap has to hold for both
  // alike.
  engine.SetPhysicsStep([&](double) { ++worldSteps; });
  AddRecorder(engine.CreateObject("a"), journal);
  auto fixed = [&] { return std::count(journal.begin(), journal.end(), "a:Fixed"); };
  engine.Frame(1.0);  // fifty steps' worth
  EXPECT_EQ(fixed(), tw::Time::kMaxStepsPerFrame);
  EXPECT_EQ(worldSteps, tw::Time::kMaxStepsPerFrame);
  // One step's worth of time must give one step. If the 42 steps dropped above were still owed,
  // this frame would run up to the cap again.
  engine.Frame(0.02);
  EXPECT_EQ(fixed(), tw::Time::kMaxStepsPerFrame + 1);
  EXPECT_EQ(worldSteps, tw::Time::kMaxStepsPerFrame + 1);
}

TEST(Destroy, TakesEffectAtTheEndOfTheFrameAndShiftsSiblings) {
  std::vector<std::string> journal;
  Engine engine;
  GameObject& container = engine.CreateObject("container");
  std::vector<GameObject*> rings;
  for (const char* name : {"r0", "r1", "r2"})
    rings.push_back(&engine.CreateObject(name, &container));
  AddRecorder(*rings[0], journal);
  // A Ref turns false when its object is destroyed, whereas the raw pointers in rings would
  // dangle, so the check after the frame goes through this one.
  tw::Ref<GameObject> first(rings[0]);

  // Destroying every ring from inside Update, including the one running, is safe.
  Recorder& killer = AddRecorder(engine.CreateObject("killer"), journal);
  // Runs once, as there is a single frame, and so removes only r0. Then r1 moves from index 1 to
  // index 0.
  killer.onUpdate = [&](Recorder&) {
    engine.Destroy(*container.Child(0));
    EXPECT_EQ(container.ChildCount(), 3u);  // still there until the frame ends
  };
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(first);
  ASSERT_EQ(container.ChildCount(), 2u);
  EXPECT_EQ(container.Child(0)->Name(), "r1");
  EXPECT_EQ(journal.back(), "r0:Destroy");
}

TEST(Destroy, DestroyingAParentDestroysItsSubtreeOnce) {
  std::vector<std::string> journal;
  Engine engine;
  GameObject& parent = engine.CreateObject("parent");
  AddRecorder(engine.CreateObject("child", &parent), journal);
  // The child is requested by itself and again as part of its parent, and the parent twice.
  // However often an object is named, its OnDestroy may run only once.
  engine.Destroy(*parent.Child(0));
  engine.Destroy(parent);
  engine.Destroy(parent);
  engine.Frame(0.0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "child:Destroy"), 1);
  EXPECT_EQ(engine.RootCount(), 0u);
}

TEST(Lookup, ByPathTagAndRelativePath) {
  Engine engine;
  GameObject& canvas = engine.CreateObject("Canvas");
  GameObject& panel = engine.CreateObject("Panel", &canvas);
  GameObject& counter = engine.CreateObject("Counter", &panel);
  counter.SetTag("hud");
  // Counter's own flag stays on, but with an inactive parent it counts as inactive in the
  // hierarchy, and that is what the tag and name searches go by.
  panel.SetActive(false);
  EXPECT_EQ(engine.Find("Canvas/Panel/Counter"), &counter);  // inactive objects are found
  // From Panel, \"..\" climbs to Canvas, \"Panel\" comes back down and \".\" stays in place before
  // Counter is looked up.
  EXPECT_EQ(panel.Find("../Panel/./Counter"), &counter);
  EXPECT_EQ(engine.Find("Canvas/Nope"), nullptr);
  EXPECT_EQ(engine.FindWithTag("hud"), nullptr);  // names and tags find only active objects
  EXPECT_EQ(engine.FindByName("Counter"), nullptr);
  panel.SetActive(true);
  EXPECT_EQ(engine.FindWithTag("hud"), &counter);
  EXPECT_EQ(engine.FindByName("Counter"), &counter);
  EXPECT_EQ(counter.Path(), "Canvas/Panel/Counter");
  EXPECT_EQ(panel.Child(5), nullptr);
}

TEST(Transform, WorldValuesFollowTheParent) {
  Engine engine;
  GameObject& parent = engine.CreateObject("parent");
  GameObject& child = engine.CreateObject("child", &parent);
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalRotation(tw::EulerDegrees({0, 90, 0}));
  child.GetTransform().SetLocalPosition({0, 0, 5});
  // A quarter turn about y carries the child's (0, 0, 5) to (5, 0, 0), and the parent's (10, 0, 0)
  // added to it gives x = 15 and z = 0.
  glm::vec3 p = child.GetTransform().Position();
  EXPECT_NEAR(p.x, 15.0f, 1e-4);
  EXPECT_NEAR(p.z, 0.0f, 1e-4);
  // Sets a world position under a moved and turned parent, so it has to be converted to a local
  // one. Reading it back must undo that conversion up to float rounding.
  child.GetTransform().SetPosition({1, 2, 3});
  glm::vec3 back = child.GetTransform().Position();
  EXPECT_NEAR(back.x, 1.0f, 1e-4);
  EXPECT_NEAR(back.y, 2.0f, 1e-4);
  EXPECT_NEAR(back.z, 3.0f, 1e-4);
}

// ---- routines and delayed calls ----

class Timed : public Behaviour {
 public:
  std::vector<std::string> steps;
  // The waits add up: 1 s, then one frame, then 2 s more, hence the label \"after 3 s\".
  tw::Routine TwoWaits() {
    steps.push_back("begin");
    co_await tw::WaitSeconds{1.0};
    steps.push_back("after 1 s");
    co_await tw::NextFrame{};
    steps.push_back("next frame");
    co_await tw::WaitSeconds{2.0};
    steps.push_back("after 3 s");
  }
  // Stops every routine of this component from within one of them. The routine must then not be
  // resumed after its next wait, so the last push stays unreached.
  tw::Routine StopsItself() {
    co_await tw::WaitSeconds{0.1};
    steps.push_back("stopping");
    StopAllRoutines();
    co_await tw::WaitSeconds{0.1};
    steps.push_back("must not run");
  }
};

TEST(Routines, WaitInScaledTimeAndStandStillAtTimeScaleZero) {
  Engine engine;
  Timed& t = engine.CreateObject("t").AddComponent<Timed>();
  t.StartRoutine(t.TwoWaits());
  EXPECT_EQ(t.steps, (std::vector<std::string>{"begin"}));  // runs at once up to its first wait

  engine.GetTime().timeScale = 0.0;
  RunSeconds(engine, 5.0);
  EXPECT_EQ(t.steps.size(), 1u);

  engine.GetTime().timeScale = 1.0;
  // Leaves the 1 s wait one frame of 1/60 s short, so the single frame that follows must be the
  // one that ends it.
  RunSeconds(engine, 59.0 / 60.0);
  EXPECT_EQ(t.steps.size(), 1u);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(t.steps.back(), "after 1 s");
  engine.Frame(1.0 / 60);
  EXPECT_EQ(t.steps.back(), "next frame");

  engine.GetTime().timeScale = 2.0;  // 2 s of game time in 1 s of real time
  RunSeconds(engine, 1.0);
  EXPECT_EQ(t.steps.back(), "after 3 s");
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST(Routines, DelayedCallsFireOnceWhenDueAndNotWhileFrozen) {
  Engine engine;
  Timed& t = engine.CreateObject("t").AddComponent<Timed>();
  // The two calls add 1 and 100, so the total tells which have run: 100 is the zero delay alone,
  // 101 is both exactly once.
  int calls = 0;
  t.Invoke([&] { ++calls; }, 0.5);
  engine.GetTime().timeScale = 0.0;
  t.Invoke([&] { calls += 100; }, 0.0);  // scheduled while frozen at the current time: fires
  RunSeconds(engine, 3.0);
  EXPECT_EQ(calls, 100);
  engine.GetTime().timeScale = 1.0;
  RunSeconds(engine, 0.5);
  EXPECT_EQ(calls, 101);
  RunSeconds(engine, 2.0);
  EXPECT_EQ(calls, 101);
}

TEST(Routines, StopAllEndsRoutinesButKeepsDelayedCalls) {
  Engine engine;
  Timed& t = engine.CreateObject("t").AddComponent<Timed>();
  int calls = 0;
  t.StartRoutine(t.TwoWaits());
  t.Invoke([&] { ++calls; }, 0.2);
  // Ends TwoWaits after \"begin\". StopsItself calls the same function again at 0.1 s, before the
  // delayed call falls due at 0.2 s, so that call outlasts two stops.
  t.StopAllRoutines();
  t.StartRoutine(t.StopsItself());
  RunSeconds(engine, 5.0);
  EXPECT_EQ(t.steps, (std::vector<std::string>{"begin", "stopping"}));
  EXPECT_EQ(calls, 1);
}

TEST(Routines, EndWithTheirObjectButNotWithDeactivation) {
  Engine engine;
  GameObject& object = engine.CreateObject("t");
  Timed& t = object.AddComponent<Timed>();
  int calls = 0;
  t.Invoke([&] { ++calls; }, 0.5);
  t.StartRoutine(t.TwoWaits());
  object.SetActive(false);
  // Long enough for the 0.5 s call, the 1 s wait and the frame after it, but not for the final 2 s
  // wait, so a routine is still pending below.
  RunSeconds(engine, 1.5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t.steps.back(), "next frame");

  t.Invoke([&] { ++calls; }, 0.5);
  // Both a delayed call and a waiting routine are outstanding here, and both must go with the
  // object. The reference t is not used again after this.
  engine.Destroy(object);
  RunSeconds(engine, 5.0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

// ---- contacts ----

// An aircraft and a ring, both recording, past their first frame.
class Contacts : public ::testing::Test {
 protected:
  void SetUp() override {
    AddRecorder(plane, journal);
    AddRecorder(ring, journal);
    // Gets Start and the first Update out of the way, so that the tests see only what they cause
    // themselves.
    engine.Frame(0.0);
    journal.clear();
  }
  // The order of these members matters. The engine must exist before plane and ring are created
  // from it, and the journal must be destroyed after the engine, whose teardown still reaches the
  // recorders.
  std::vector<std::string> journal;
  Engine engine;
  GameObject& plane = engine.CreateObject("plane");
  GameObject& ring = engine.CreateObject("ring");
};

TEST_F(Contacts, DispatchedAfterTheStepToBothSides) {
  // Stands in for the physics world: it reports contacts during the step and they are delivered
  // after it. Each Push becomes two calls, first to the first object and then to the second.
  engine.SetPhysicsStep([&](double) {
    journal.push_back("step");
    engine.Contacts().Push(tw::ContactKind::TriggerEnter, plane, ring);
    engine.Contacts().Push(tw::ContactKind::CollisionEnter, plane, ring);
  });
  engine.Frame(0.02);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"plane:Fixed", "ring:Fixed", "step", "plane:Enter ring",
                                      "ring:Enter plane", "plane:Hit ring", "ring:Hit plane",
                                      "plane:Update", "ring:Update"}));
}

TEST_F(Contacts, InactiveReceiversAndDestroyedObjectsAreSkipped) {
  ring.SetActive(false);
  engine.Contacts().Push(tw::ContactKind::TriggerEnter, plane, ring);
  engine.Contacts().Dispatch();
  EXPECT_EQ(journal, (std::vector<std::string>{"ring:Disable", "plane:Enter ring"}));

  engine.Contacts().Push(tw::ContactKind::TriggerEnter, plane, ring);
  // The contact is already queued when ring goes away. Delivering it later must not hand plane a
  // destroyed object, so plane hears nothing either.
  engine.Destroy(ring);
  engine.Frame(0.0);
  journal.clear();
  engine.Contacts().Dispatch();
  EXPECT_TRUE(journal.empty());
}

// ---- the event ----

TEST(Event, RaisesInOrderAndToleratesChangesDuringRaise) {
  tw::Event event;
  std::vector<int> order;
  event.Raise();  // nobody subscribed: nothing happens
  // Declared ahead of the first subscriber, which captures it by reference and reads the token
  // assigned further down.
  tw::Event::Token second = 0;
  event.Subscribe([&] {
    order.push_back(1);
    event.Unsubscribe(second);
  });
  second = event.Subscribe([&] { order.push_back(2); });
  event.Raise();
  event.Raise();
  // In the first raise, 1 removes 2, yet 2 is still called because that raise had begun. The
  // second raise calls 1 alone, and removing the same token again does nothing.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
}

}  // namespace
