#pragma once
// The garage: the aircraft one at a time with wrap-around, buying the shown one with cash, cash
// for a rewarded video, and play with the shown aircraft once it is owned. Every arrival opens
// on aircraft 0, which is always owned; "vehicle" follows the aircraft on show.
//
// Buttons that cannot do their work right now say so rather than vanish or look ready: Buy is
// drawn locked while the cash is short, and the watch-video button while no video is ready (a
// press still asks again). `Buybtn` and `watchVideoBtn` are buttons of the `button` template:
// their Image is the face, their child "Label" the words.

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui.h"
#include "presentation/sound_manager.h"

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
  std::string buyLockedText = "Buy (locked)";
  std::string noVideoText = "No video right now, try later";
  // Shown after a purchase; `purchasedText` names the aircraft and the cash left.
  tw::Ref<tw::GameObject> purchasedDialog;
  tw::Ref<tw::Text> purchasedText;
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
  void ShowVideoReady(bool ready);
  void ConfirmPurchase();
  tw::Routine DelayWatch();
  void Show(int index);
  int Price(int index) const;
  int AircraftCount() const;

  // A button's own colour and words, kept to draw it again after it was drawn locked.
  struct Look {
    glm::vec4 color{1.0f};
    std::string text;
  };
  static Look LookOf(const tw::GameObject* button);
  void Paint(tw::GameObject* button, const Look& own, bool locked, const std::string& lockedText);

  int vehiclecount = 0;
  glm::vec4 playColor_{1.0f};  // the play button's own colour
  Look buyLook_, videoLook_;
  bool watchVideoChecked = false;  // a reward was just granted: the 10 s lock-out runs
};
