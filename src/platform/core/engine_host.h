#pragma once
// The engine as its host sees it: the executable's frame loops, the scene loader, play scripts
// and test harnesses. Behaviours get an Engine (engine.h) and never include this header: running
// frames and replacing the scene are not theirs to do. The frame's order: docs/engine.md.

#include "platform/core/engine.h"

namespace tw {

class EngineHost final : public Engine {
 public:
  EngineHost() = default;

  // One frame of `realSeconds`, in the order docs/engine.md lays out; not from inside a frame.
  using Engine::Frame;
  // Runs last in every frame: in a window, it draws the frame and reads the next frame's input.
  using Engine::FrameEndHook;  // the window's drawing: a replay set aside for frames it skips
  using Engine::SetFrameEndHook;
  using Engine::SetPrefs;
  // Runs once per physics step after FixedUpdate; the physics world by default. Tests may swap
  // in their own.
  using Engine::SetPhysicsStep;

  // Scene building. A scene is built into a staging area of dormant objects that fire no
  // callbacks; CommitStaged replaces the current scene (all but the survivors) with it and wakes
  // it: OnCreate for every new behaviour, then OnEnable for the running ones. DiscardStaged drops
  // it without a trace, for scene data that failed to load.
  using Engine::CommitStaged;
  using Engine::CreateDormant;
  using Engine::DestroyAllExceptSurvivors;  // what a scene load does first
  using Engine::DiscardStaged;
  using Engine::Staged;
  using Engine::StageRoot;

  // Behaviours with an Update, running now.
  using Engine::RunningUpdateCount;
  // True while behaviours are being called; structural work like replacing the scene waits.
  using Engine::InCallbacks;
  // Timed routines and delayed calls, and the contacts waiting to be handed out: tests count
  // them or hand in contacts of their own.
  using Engine::Contacts;
  using Engine::Routines;
};

}  // namespace tw
