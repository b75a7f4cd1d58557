#pragma once
// Records every run of a level scene, and every shift of the shuttle, as it is flown: what the
// run is and the progress it starts from, then (through state/replay_session.h) the player's
// inputs step by step and the buttons pressed between the steps. Once the run is over (its
// outcome decided and the game frozen behind the result, the scene left, or "Watch replay"
// pressed) the store keeps it as the level's last run and, when it was the quickest completion
// so far, as its best run, with the track its ghost flies. In a replay nothing is recorded: the
// scene plays the recorded flight instead.
//
// A run failed by a crash asks for the crash's instant replay before its failed dialog.

#include "platform/core/type_registry.h"
#include "state/recording.h"

class RunRecorder : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<RunRecorder>& t);

  bool levels = true;  // false: the airport shuttle, which has no levels

  // The result dialogs' "Watch replay": the run just flown, again from its start.
  void WatchReplay();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Recording StartOf() const;
  void Finish(bool askForCrashReplay);
  void Keep(const Recording& flight);
  void ButtonWorked(tw::GameObject& button, bool pressed);

  int cashAtStart_ = 0;
};
