/*
 * Runs the garage: browsing the aircraft, buying one with cash, earning cash through a rewarded
 * video and going on to play. Start resets the stored choice and records the buttons' own looks;
 * after that Show moves the choice, and SetLock and setcash redraw what depends on it. Cash,
 * ownership and the chosen aircraft live in the preferences, so a change is written there before
 * the redraw reads it. Both redraws end in ShowPriceAgainstCash, since the price line depends on
 * the aircraft as well as on the cash.
 */
#include "menus/vehicle_selection.h"

#include "ads/ads_manager.h"
#include "menus/cash_text.h"
#include "menus/menu_buttons.h"
#include "platform/core/engine.h"
#include "state/counters.h"
#include "state/progress_keys.h"

namespace {
constexpr int kVideoReward = 1000;
// Seconds before the video button can reward again.
constexpr double kVideoLockOut = 10.0;
}  // namespace

void vehicleSelection::Declare(tw::TypeBuilder<vehicleSelection>& t) {
  t.Field("vehiclelock", &vehicleSelection::vehiclelock)
      .Field("lockedDialoge", &vehicleSelection::lockedDialoge)
      .Field("vehicle", &vehicleSelection::vehicle)
      .Field("cashtext", &vehicleSelection::cashtext)
      .Field("vehicleprice", &vehicleSelection::vehicleprice)
      .Field("Buybtn", &vehicleSelection::Buybtn)
      .Field("watchVideoBtn", &vehicleSelection::watchVideoBtn)
      .Field("buyLockedText", &vehicleSelection::buyLockedText)
      .Field("noVideoText", &vehicleSelection::noVideoText)
      .Field("purchasedDialog", &vehicleSelection::purchasedDialog)
      .Field("purchasedText", &vehicleSelection::purchasedText)
      .Field("vehicleprices", &vehicleSelection::vehicleprices, {0.0, 1e9})
      .Field("shortfallText", &vehicleSelection::shortfallText)
      .Field("playButtonFace", &vehicleSelection::playButtonFace)
      .Field("lockedColor", &vehicleSelection::lockedColor)
      .Field("sound", &vehicleSelection::sound)
      .Operation("NextVehicle", &vehicleSelection::NextVehicle)
      .Operation("PrevVehicle", &vehicleSelection::PrevVehicle)
      .Operation("BuyBtn", &vehicleSelection::BuyBtn)
      .Operation("Play", &vehicleSelection::Play)
      .Operation("Back", &vehicleSelection::Back)
      .Operation("Locked", &vehicleSelection::Locked)
      .Operation("lockedOKBtn", &vehicleSelection::lockedOKBtn)
      .Operation("ButtonReleased", &vehicleSelection::ButtonReleased)
      .Operation("WatchVideo", &vehicleSelection::WatchVideo);
}

void vehicleSelection::Start() {
  tw::Prefs& prefs = GetEngine().GetPrefs();
  prefs.SetInt(keys::kVehicle, 0);
  // Aircraft 0 is owned from the start, so there is something to fly without buying.
  prefs.SetInt(keys::OwnershipKey(0), 1);
  if (playButtonFace) playColor_ = playButtonFace->color;
  // Taken before the first repaint: later the buttons may already wear the locked look, which
  // would then be kept as their own.
  buyLook_ = LookOf(Buybtn.get());
  videoLook_ = LookOf(watchVideoBtn.get());
  setcash();
  SetLock();
  CheckVideo();
}

void vehicleSelection::Update() {
  if (!GetEngine().Input().BackKeyDown()) return;
  menus::LoadSceneBeside(GetEngine(), -1);
}

int vehicleSelection::AircraftCount() const {
  return vehicle ? static_cast<int>(vehicle->ChildCount()) : 0;
}

int vehicleSelection::Price(int index) const {
  if (index >= 0 && index < static_cast<int>(vehicleprices.size()))
    return vehicleprices[static_cast<size_t>(index)];
  tw::LogError("data error: the garage has no price for aircraft " + std::to_string(index));
  return 0;
}

void vehicleSelection::setcash() {
  if (cashtext) cashtext->text = std::to_string(GetEngine().GetPrefs().GetInt(keys::kCash, 0));
  ShowPriceAgainstCash();
}

void vehicleSelection::ShowPriceAgainstCash() {
  if (!vehicle || vehiclecount < 0 || vehiclecount >= AircraftCount()) return;
  const tw::Prefs& prefs = GetEngine().GetPrefs();
  const bool owned = prefs.GetInt(keys::OwnershipKey(vehiclecount)) == 1;
  if (playButtonFace) playButtonFace->color = owned ? playColor_ : lockedColor;
  // Positive when the cash falls short: a price of 5000 against 3200 leaves 1800, shown as "needs
  // 1,800 more"; zero or less means it can be bought.
  const int missing = Price(vehiclecount) - prefs.GetInt(keys::kCash);
  // Only drawn locked: a press still gives its click and nothing else.
  Paint(Buybtn.get(), buyLook_, missing > 0, buyLockedText);
  if (!shortfallText) return;
  shortfallText->text = owned         ? ""
                        : missing > 0 ? "needs " + GroupedDigits(missing) + " more"
                                      : "enough cash to buy it";
}

void vehicleSelection::SetLock() {
  if (!vehicle) return;
  tw::Prefs& prefs = GetEngine().GetPrefs();
  for (size_t i = 0; i < vehicle->ChildCount(); ++i) {
    // Works from the object that is active, which after Show is the one at vehiclecount.
    if (!vehicle->Child(i)->ActiveSelf()) continue;
    const bool owned = prefs.GetInt(keys::OwnershipKey(static_cast<int>(i))) == 1;
    if (Buybtn) Buybtn->SetActive(!owned);
    if (vehiclelock) vehiclelock->SetActive(!owned);
    if (!owned && vehicleprice) vehicleprice->text = std::to_string(Price(vehiclecount));
  }
  ShowPriceAgainstCash();
}

// Without an ads manager there is no video, and the button is painted locked.
void vehicleSelection::CheckVideo() {
  AdsManager* ads = AdsManager::instance;
  ShowVideoReady(ads && ads->CheckRewardedVideoIsAvailable());
}

void vehicleSelection::ShowVideoReady(bool ready) {
  Paint(watchVideoBtn.get(), videoLook_, !ready, noVideoText);
}

vehicleSelection::Look vehicleSelection::LookOf(const tw::GameObject* button) {
  Look look;
  if (!button) return look;
  if (const tw::Image* face = button->GetComponent<tw::Image>()) look.color = face->color;
  const tw::GameObject* label = button->Find("Label");
  if (const tw::Text* text = label ? label->GetComponent<tw::Text>() : nullptr)
    look.text = text->text;
  return look;
}

// Changes only the color and the label and leaves the button pressable, so BuyBtn and WatchVideo
// each check again for themselves.
void vehicleSelection::Paint(tw::GameObject* button, const Look& own, bool locked,
                             const std::string& lockedText) {
  if (!button) return;
  if (tw::Image* face = button->GetComponent<tw::Image>())
    face->color = locked ? lockedColor : own.color;
  tw::GameObject* label = button->Find("Label");
  if (tw::Text* text = label ? label->GetComponent<tw::Text>() : nullptr)
    text->text = locked ? lockedText : own.text;
}

void vehicleSelection::Show(int index) {
  const int count = AircraftCount();
  if (count == 0) return;
  // Switched off before vehiclecount changes, while it still names the aircraft on show; with a
  // single aircraft the same object goes off and on again.
  vehicle->Child(static_cast<size_t>(vehiclecount))->SetActive(false);
  // Wraps both ways: with 4 aircraft, index 4 gives 0, and -1 gives (-1 + 4) % 4 = 3. Adding count
  // is needed because % keeps the sign of a negative index.
  vehiclecount = (index % count + count) % count;
  vehicle->Child(static_cast<size_t>(vehiclecount))->SetActive(true);
  // Stored while browsing, owned or not; Play is what holds back a locked aircraft.
  GetEngine().GetPrefs().SetInt(keys::kVehicle, vehiclecount);
  SetLock();
}

void vehicleSelection::NextVehicle(tw::GameObject* obj) {
  menus::Click(sound);
  tw::ShowPressed(obj);
  Show(vehiclecount + 1);
}

void vehicleSelection::PrevVehicle(tw::GameObject* obj) {
  menus::Click(sound);
  tw::ShowPressed(obj);
  Show(vehiclecount - 1);
}

void vehicleSelection::BuyBtn(tw::GameObject*) {
  menus::Click(sound);
  tw::Prefs& prefs = GetEngine().GetPrefs();
  const int price = Price(vehiclecount);
  const int cash = prefs.GetInt(keys::kCash);
  // Cash equal to the price is enough; with less, nothing is written.
  if (cash < price) return;
  tw::PrefsTransaction purchase(prefs);  // paid and owned together, or neither
  prefs.SetInt(keys::kCash, counters::Subtract(cash, price));
  prefs.SetInt(keys::OwnershipKey(vehiclecount), 1);
  // Both redraws read the preferences, so they come after the payment and the ownership are set.
  setcash();
  SetLock();
  ConfirmPurchase();
}

void vehicleSelection::ConfirmPurchase() {
  // AircraftCount is 0 without a vehicle list, so passing this test also means the list is there.
  if (purchasedText && vehiclecount < AircraftCount()) {
    const std::string& name = vehicle->Child(static_cast<size_t>(vehiclecount))->Name();
    purchasedText->text = "The " + name + " is yours. Cash left: " +
                          GroupedDigits(GetEngine().GetPrefs().GetInt(keys::kCash)) + ".";
  }
  if (purchasedDialog) purchasedDialog->SetActive(true);
}

void vehicleSelection::Play(tw::GameObject* obj) {
  menus::Click(sound);
  tw::ShowPressed(obj);
  // The overlay that SetLock switches decides this, not a fresh look at the ownership entry, so
  // SetLock has to run whenever the choice or the ownership changes.
  if (vehiclelock && vehiclelock->ActiveSelf()) {
    if (lockedDialoge) lockedDialoge->SetActive(true);
    return;
  }
  menus::LoadSceneBeside(GetEngine(), 1);
}

void vehicleSelection::Back(tw::GameObject* obj) {
  menus::Click(sound);
  tw::ShowPressed(obj);
  menus::LoadSceneBeside(GetEngine(), -1);
}

void vehicleSelection::Locked(tw::GameObject* obj) {
  tw::ShowPressed(obj);
  if (tw::GameObject* panel =
          tw::ChildOrDataError(lockedDialoge.get(), 0, "the locked dialog's panel"))
    panel->SetActive(true);
}

void vehicleSelection::lockedOKBtn(tw::GameObject* obj) {
  tw::ShowPressed(obj);
  menus::Click(sound);
  if (lockedDialoge) lockedDialoge->SetActive(false);
}

void vehicleSelection::ButtonReleased(tw::GameObject* btn) {
  tw::ShowReleased(btn);
}

void vehicleSelection::WatchVideo() {
  AdsManager* ads = AdsManager::instance;
  const bool ready = ads && ads->CheckRewardedVideoIsAvailable();
  if (!ready) {
    // The answer this press was given shows on the button; asking again would start more loads.
    ShowVideoReady(false);
    return;
  }
  // A press during the lock-out ends here, so quick repeated presses cannot add the reward twice.
  if (watchVideoChecked) return;
  watchVideoChecked = true;
  tw::Prefs& prefs = GetEngine().GetPrefs();
  counters::AwardCash(prefs, kVideoReward);
  setcash();
  CheckVideo();
  StartRoutine(DelayWatch());
  ads->ShowRewardedVideo();
}

// A coroutine: co_await hands control back until the wait is over, and only then is the flag
// cleared for another reward.
tw::Routine vehicleSelection::DelayWatch() {
  co_await tw::WaitSeconds{kVideoLockOut};
  watchVideoChecked = false;
}
