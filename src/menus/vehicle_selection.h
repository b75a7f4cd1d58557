#pragma once
// The garage: the aircraft one at a time with wrap-around, buying the shown one with cash, cash
// for a rewarded video, and play with the shown aircraft once it is owned. Every arrival opens
// on aircraft 0, which is always owned; "vehicle" follows the aircraft on show.

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui.h"
#include "presentation/sound_manager.h"

// 5000 reads "5,000".
std::string GroupedDigits(int value);

class vehicleSelection : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<vehicleSelection>& t);

  tw::Ref<tw::GameObject> vehiclelock;    // shown while the aircraft on show is not owned
  tw::Ref<tw::GameObject> lockedDialoge;  // child 0 is the panel Locked shows
  tw::Ref<tw::GameObject> vehicle;        // child i is aircraft i; only the one on show is active
  tw::Ref<tw::Text> cashtext;
  tw::Ref<tw::Text> vehicleprice;
  tw::Ref<tw::GameObject> Buybtn;
  tw::Ref<tw::GameObject> watchVideoBtn;
  // The price against the cash ("needs 5,000 more"), and the play button's face, drawn locked
  // in `lockedColor` while the aircraft on show is not owned (it still opens the locked dialog).
  tw::Ref<tw::Text> shortfallText;
  tw::Ref<tw::Image> playButtonFace;
  glm::vec4 lockedColor{0.32f, 0.34f, 0.38f, 1.0f};
  std::vector<int> vehicleprices;  // by aircraft index, one for every aircraft
  tw::Ref<SoundManager> sound;

  void NextVehicle(tw::GameObject* obj);
  void PrevVehicle(tw::GameObject* obj);
  void BuyBtn(tw::GameObject* obj);
  void Play(tw::GameObject* obj);
  void Back(tw::GameObject* obj);
  void Locked(tw::GameObject* obj);
  void lockedOKBtn(tw::GameObject* obj);
  void ButtonReleased(tw::GameObject* btn);
  void WatchVideo();

  void Start() override;
  void Update() override;

 private:
  void setcash();
  void SetLock();
  void ShowPriceAgainstCash();
  void CheckVideo();
  tw::Routine DelayWatch();
  void Show(int index);
  int Price(int index) const;
  int AircraftCount() const;

  int vehiclecount = 0;
  glm::vec4 playColor_{1.0f};      // the play button's own colour
  bool watchVideoChecked = false;  // a reward was just granted: the 10 s lock-out runs
};
