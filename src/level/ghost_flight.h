#pragma once
// The ghost of the player's best run of a Classic or Challenge level: a see-through copy of the
// aircraft that run was flown in, flying it again beside the player from the same start (its
// track is kept with the best run, state/ghost_track.h). At each ring the HUD says how far ahead
// ("-1.20 s", green) or behind ("+0.80 s", red) of the ghost the player passed it. The setting
// "settings.ghost" switches it off; a replay has none.
//
// `models`' children are the aircraft models in the aircraft list's order; the one the best run
// flew is shown, its colours made see-through.

#include "platform/core/type_registry.h"
#include "platform/ui/ui.h"
#include "state/ghost_track.h"

class GhostFlight : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<GhostFlight>& t);

  tw::Ref<tw::GameObject> models;
  tw::Ref<tw::Text> lag;    // shown for a few seconds at each ring
  float opacity = 0.45f;    // of the ghost's colours
  float lagSeconds = 3.0f;  // how long the lead or lag stays up, in game time
  glm::vec4 aheadColor{0.35f, 0.95f, 0.45f, 1.0f};
  glm::vec4 behindColor{1.0f, 0.45f, 0.35f, 1.0f};

  bool Flying() const { return !track_.Empty(); }

  void Start() override;
  void Update() override;

 private:
  bool Load();
  void ShowModel(int vehicle);
  void ShowLag(size_t ring);

  GhostTrack track_;
  std::vector<long> rings_;  // the best run's ring steps
  size_t ringsSeen_ = 0;
  double lagShownUntil_ = 0.0;
};
