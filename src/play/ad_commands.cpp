// The commands that work the ad networks' stand-ins: what their next loads come to, the ad on
// screen, the events their listeners hear, the calls they received and what is shown.

#include <climits>
#include <optional>
#include <sstream>

#include <climits>

#include "platform/ads/ad_networks.h"
#include "platform/ads/ad_object.h"
#include "platform/ads/applovin.h"
#include "platform/ads/chartboost.h"
#include "platform/ads/vexel_ads.h"
#include "platform/core/engine_host.h"
#include "play/command_result.h"
#include "play/play_script.h"

namespace {

// Builds the play script's ad commands. Each entry pairs a parse step, which returns an empty
// string for good arguments or else the error text, with a run step that acts on the engine's
// Ads() object. The run steps parse the same words again and ignore the outcome, so they rely on
// the parse step having passed first. Expected calls are read through one cursor kept on the
// runner, AdCallsRead(), so the order of those commands matters. Closing an ad or delivering an
// event also runs one frame before the next command.
std::string CheckNetworkAndKind(ScriptArgs a) {
  tw::AdNetwork network;
  tw::AdKind kind;
  if (!tw::ParseAdNetwork(a[0], network))
    return "no ad network " + Quote(a[0]) + " (admob, audience, vexel, applovin, chartboost)";
  if (!tw::ParseAdKind(a[1], kind))
    return "no ad kind " + Quote(a[1]) + " (banner, interstitial, rewarded)";
  return "";
}

// Takes three words and an optional fourth, the message. For example, ads admob banner nofill "x"
// is refused, because a message goes with fail alone.
std::string CheckOutcome(ScriptArgs a) {
  // The first two words are checked before the outcome, so the leftmost wrong word is the one
  // reported.
  if (std::string e = CheckNetworkAndKind(a); !e.empty()) return e;
  if (a[2] != "ready" && a[2] != "nofill" && a[2] != "fail")
    return "ads takes ready, nofill or fail";
  if (a.size() > 3 && a[2] != "fail") return "only fail takes a message";
  return "";
}

// network and kind start uninitialised and are filled by the two parse calls, whose results are
// dropped. This holds only for words that CheckOutcome has let through.
Result ForceOutcome(ScriptRunner& r, ScriptArgs a) {
  tw::AdNetwork network;
  tw::AdKind kind;
  tw::ParseAdNetwork(a[0], network);
  tw::ParseAdKind(a[1], kind);
  // Whatever is neither ready nor nofill becomes Fail, so a new outcome word has to be added here
  // as well as in CheckOutcome.
  const tw::AdOutcome outcome = a[2] == "ready"    ? tw::AdOutcome::Ready
                                : a[2] == "nofill" ? tw::AdOutcome::NoFill
                                                   : tw::AdOutcome::Fail;
  r.Engine().Ads().ForceOutcome(network, kind, outcome, a.size() > 3 ? a[3] : "");
  return kPassed;
}

// "Show" matches a recorded "Show" and "Show(video)"; "Show(video)" only the latter.
bool CallMatches(const std::string& recorded, const std::string& call) {
  if (recorded == call) return true;
  // A recorded text no longer than the wanted one is turned away here, which keeps the index on
  // the next line inside the string.
  if (recorded.size() <= call.size() || recorded.compare(0, call.size(), call) != 0) return false;
  // The character right after the prefix decides. For "Show" against "Show(video)" it is '(' at
  // index 4, a match; against "ShowAd" it is 'A', so a longer name is not taken for the shorter
  // one.
  const char next = recorded[call.size()];
  return next == '(' || next == '=';
}

// Looks forward from the cursor for the first call that fits and leaves the cursor just behind it.
// Everything skipped on the way, other networks' calls included, is out of reach afterwards: with
// vexel Init, admob Load, vexel Show recorded, expecting vexel Show first makes a later
// expectation of admob Load fail.
Result ExpectCall(ScriptRunner& r, ScriptArgs a) {
  tw::AdNetwork network;
  tw::ParseAdNetwork(a[0], network);
  const std::vector<tw::AdCall>& calls = r.Engine().Ads().Calls();
  for (size_t i = r.AdCallsRead(); i < calls.size(); ++i)
    if (calls[i].network == network && CallMatches(calls[i].text, a[1])) {
      // Stepping past the match means that expecting the same call twice needs two recorded calls.
      // A failed search leaves the cursor where it was.
      r.AdCallsRead() = i + 1;
      return kPassed;
    }
  // On failure, collects what this network did receive since the cursor, so the message shows what
  // came in place of the wanted call.
  std::string seen;
  for (size_t i = r.AdCallsRead(); i < calls.size(); ++i)
    if (calls[i].network == network) seen += (seen.empty() ? "" : ", ") + calls[i].text;
  return r.Fail("not called after the calls expected so far; " + std::string(a[0]) +
                (seen.empty() ? " received nothing since" : " received since: " + seen));
}

// Several networks can show a banner at once, so banners come back as names joined by spaces, in
// enum order. Full-screen ads come from a single slot, which gives one name at most.
std::string OnScreen(tw::AdNetworks& ads, tw::AdKind kind) {
  if (kind == tw::AdKind::Banner) {
    std::string shown;
    for (int n = 0; n < tw::kAdNetworkCount; ++n)
      if (ads.Banner(static_cast<tw::AdNetwork>(n)).shown)
        shown += (shown.empty() ? "" : " ") +
                 std::string(tw::AdNetworkName(static_cast<tw::AdNetwork>(n)));
    return shown.empty() ? "none" : shown;
  }
  const tw::FullScreenAd* ad = ads.FullScreen();
  // An ad of the other full-screen kind counts as "none": while an interstitial shows, asking for
  // rewarded gives "none".
  return ad && ad->kind == kind ? tw::AdNetworkName(ad->network) : "none";
}

Result ExpectAd(ScriptRunner& r, ScriptArgs a) {
  tw::AdKind kind;
  tw::ParseAdKind(a[0], kind);
  const std::string seen = OnScreen(r.Engine().Ads(), kind);
  // The spaces added on both sides make this a whole-word search: "vexel" is found in " admob
  // vexel ". A named network passes even when others show banners too, while "none" needs the
  // screen to be free of that kind.
  const bool ok = a[1] == "none" ? seen == "none"
                                 : (" " + seen + " ").find(" " + a[1] + " ") != std::string::npos;
  return ok ? kPassed : r.Fail("saw " + seen);
}

// finish is true for `ad finish` and false for `ad close`. With no full-screen ad up the command
// fails and no frame runs.
Result CloseAd(ScriptRunner& r, bool finish) {
  tw::AdNetworks& ads = r.Engine().Ads();
  if (!ads.FullScreenShowing()) return r.Fail("no full-screen ad is showing");
  ads.CloseFullScreen(finish);
  // Gives the game a frame to react, so the next command sees the state after the close.
  r.RunFrames(1);
  return kPassed;
}

// ---- `ad event`: a listener event in its network's own form ----

std::vector<std::string> Words(const std::string& text) {
  // Splits on any run of white space, so doubled blanks yield no empty words and a blank text
  // yields an empty list.
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// "ready PLACEMENT", "finish PLACEMENT Failed|Skipped|Finished", "start PLACEMENT", "error TEXT".
std::string VexelEvent(const std::string& text,
                       std::function<void(tw::VexelAdsListener&)>* out = nullptr) {
  const std::vector<std::string> w = Words(text);
  const std::string verb = w.empty() ? "" : w[0];
  std::function<void(tw::VexelAdsListener&)> event;
  if (verb == "error" && w.size() > 1) {
    // Cut from the raw text, not joined from the words, so the message keeps its inner spacing.
    // The 6 is the five letters of "error" plus one separator: "error No fill" gives "No fill".
    const std::string message = text.substr(text.find("error") + 6);
    // The message is captured by value, because the event is called after this function's locals
    // are gone.
    event = [message](tw::VexelAdsListener& l) { l.OnVexelAdsDidError(message); };
  } else if ((verb == "ready" || verb == "start") && w.size() == 2) {
    const std::string id = w[1];
    // The two lambdas have different types, so each is wrapped in std::function to give ?: one
    // common type.
    event = verb == "ready"
                ? std::function([id](tw::VexelAdsListener& l) { l.OnVexelAdsReady(id); })
                : std::function([id](tw::VexelAdsListener& l) { l.OnVexelAdsDidStart(id); });
  } else if (verb == "finish" && w.size() == 3) {
    const std::string id = w[1];
    std::optional<tw::VexelShowResult> result;
    for (auto r :
         {tw::VexelShowResult::Failed, tw::VexelShowResult::Skipped, tw::VexelShowResult::Finished})
      if (w[2] == tw::VexelShowResultName(r)) result = r;
    // Stays empty when no result name matches exactly, letter case included; this gets its own
    // message instead of the general usage text.
    if (!result) return "a finish's result is Failed, Skipped or Finished, got " + Quote(w[2]);
    event = [id, r = *result](tw::VexelAdsListener& l) { l.OnVexelAdsDidFinish(id, r); };
  } else {
    return "a Vexel Ads event is \"ready PLACEMENT\", \"finish PLACEMENT RESULT\", \"start "
           "PLACEMENT\" or \"error MESSAGE\"";
  }
  // CheckEvent passes no out and wants only the verdict, while DeliverEvent passes one to receive
  // the event. Sharing the code keeps the check and the delivery in agreement.
  if (out) *out = std::move(event);
  return "";
}

// A Chartboost callback by its handler's name, then its location and value: "didCacheInterstitial
// Default", "didFailToLoadInterstitial Default INTERNAL", "didCompleteRewardedVideo Default 10".
std::string ChartboostEvent(const std::string& text,
                            std::function<void(tw::ChartboostListener&)>* out = nullptr) {
  using L = tw::ChartboostListener;
  using AtLocation = void (L::*)(const std::string&);
  using WithError = void (L::*)(const std::string&, tw::CBImpressionError);
  using Asks = bool (L::*)(const std::string&);
  // Handlers are grouped by signature, since one table can hold only one type of member pointer. A
  // new handler belongs in the table with its parameters, or needs a branch of its own below.
  static const std::pair<const char*, AtLocation> kAtLocation[] = {
      {"didDismissInterstitial", &L::didDismissInterstitial},
      {"didCloseInterstitial", &L::didCloseInterstitial},
      {"didClickInterstitial", &L::didClickInterstitial},
      {"didCacheInterstitial", &L::didCacheInterstitial},
      {"didDisplayInterstitial", &L::didDisplayInterstitial},
      {"didDismissRewardedVideo", &L::didDismissRewardedVideo},
      {"didCloseRewardedVideo", &L::didCloseRewardedVideo},
      {"didClickRewardedVideo", &L::didClickRewardedVideo},
      {"didCacheRewardedVideo", &L::didCacheRewardedVideo},
      {"didDisplayRewardedVideo", &L::didDisplayRewardedVideo},
      {"willDisplayVideo", &L::willDisplayVideo}};
  static const std::pair<const char*, WithError> kWithError[] = {
      {"didFailToLoadInterstitial", &L::didFailToLoadInterstitial},
      {"didFailToRecordClick", &L::didFailToRecordClick},
      {"didFailToLoadRewardedVideo", &L::didFailToLoadRewardedVideo}};
  static const std::pair<const char*, Asks> kAsks[] = {
      {"shouldDisplayInterstitial", &L::shouldDisplayInterstitial},
      {"shouldDisplayRewardedVideo", &L::shouldDisplayRewardedVideo}};
  const std::vector<std::string> w = Words(text);
  const std::string handler = w.empty() ? "" : w[0];
  // Stays empty until a handler's name and word count both fit; the test near the end turns an
  // empty event into the usage error. A location is a single word, because a blank inside it would
  // change the count.
  std::function<void(L&)> event;
  for (const auto& [name, fn] : kAtLocation)
    if (handler == name && w.size() == 2)
      event = [fn, location = w[1]](L& l) { (l.*fn)(location); };
  // These handlers return a bool, which the lambda drops: the command makes the call but does not
  // check the answer.
  for (const auto& [name, fn] : kAsks)
    if (handler == name && w.size() == 2)
      event = [fn, location = w[1]](L& l) { (l.*fn)(location); };
  for (const auto& [name, fn] : kWithError) {
    // A wrong word count falls through to the general message, while a wrong error name returns at
    // once with the list of accepted names.
    if (handler != name || w.size() != 3) continue;
    std::optional<tw::CBImpressionError> error;
    for (auto e :
         {tw::CBImpressionError::NO_AD_FOUND, tw::CBImpressionError::INTERNAL,
          tw::CBImpressionError::SESSION_NOT_STARTED, tw::CBImpressionError::INTERNET_UNAVAILABLE})
      if (w[2] == tw::CBImpressionErrorName(e)) error = e;
    if (!error)
      return "no Chartboost error " + Quote(w[2]) +
             " (NO_AD_FOUND, INTERNAL, SESSION_NOT_STARTED, INTERNET_UNAVAILABLE)";
    event = [fn, location = w[1], e = *error](L& l) { (l.*fn)(location, e); };
  }
  if (handler == "didInitialize" && w.size() == 2 && (w[1] == "true" || w[1] == "false"))
    event = [status = w[1] == "true"](L& l) { l.didInitialize(status); };
  if (handler == "didCompleteRewardedVideo" && w.size() == 3) {
    long reward = 0;
    // ToLong has to succeed before reward is compared. The int range is checked here so that the
    // cast inside the event keeps the value.
    if (!ToLong(w[2], reward) || reward < INT_MIN || reward > INT_MAX)
      return "a reward is a whole number, got " + Quote(w[2]);
    event = [location = w[1], reward](L& l) {
      l.didCompleteRewardedVideo(location, static_cast<int>(reward));
    };
  }
  if (handler == "didPauseClickForConfirmation" && w.size() == 1)
    event = [](L& l) { l.didPauseClickForConfirmation(); };
  if (!event)
    return "not a Chartboost callback with its arguments: " + Quote(text) +
           " (\"didCacheInterstitial LOCATION\", \"didFailToLoadInterstitial LOCATION ERROR\", "
           "\"didCompleteRewardedVideo LOCATION REWARD\", \"didInitialize true\", ...)";
  if (out) *out = std::move(event);
  return "";
}

// AppLovin events are plain text handed on as written, so any text that is not empty passes; the
// other two must parse into a listener call.
std::string CheckEvent(ScriptArgs a) {
  if (a[0] == "applovin") return a[1].empty() ? "an AppLovin event is a text" : "";
  if (a[0] == "vexel") return VexelEvent(a[1]);
  if (a[0] == "chartboost") return ChartboostEvent(a[1]);
  return "ad event takes applovin, vexel or chartboost (AdMob and the Audience Network report "
         "through their ad objects)";
}

// Handed out between frames, as the network's own events are: one frame runs.
Result DeliverEvent(ScriptRunner& r, ScriptArgs a) {
  tw::AdNetworks& ads = r.Engine().Ads();
  if (a[0] == "applovin") {
    ads.AppLovin().Report(a[1]);
  } else if (a[0] == "vexel") {
    std::function<void(tw::VexelAdsListener&)> event;
    // The returned error is ignored, since CheckEvent ran the same function on the same text. Had
    // it failed, event would still be empty when reported.
    VexelEvent(a[1], &event);
    ads.Vexel().Report(std::move(event));
  } else {
    std::function<void(tw::ChartboostListener&)> event;
    ChartboostEvent(a[1], &event);
    ads.Chartboost().Report(std::move(event));
  }
  r.RunFrames(1);
  return kPassed;
}

// Calls are numbered from 1 in recorded order, then come the retired ads, and last what is on
// screen.
Result PrintAds(ScriptRunner& r) {
  tw::AdNetworks& ads = r.Engine().Ads();
  std::ostream& out = r.Out();
  for (size_t i = 0; i < ads.Calls().size(); ++i)
    out << i + 1 << " " << tw::AdNetworkName(ads.Calls()[i].network) << " " << ads.Calls()[i].text
        << "\n";
  for (const tw::RetiredAd& retired : ads.Retired()) {
    // Only a weak reference is kept to a retired ad, so it may be gone by now. Locking it holds
    // the object while its state is read; a null result prints as "gone".
    const std::shared_ptr<const tw::AdObject> ad = retired.ad.lock();
    out << "retired " << tw::AdNetworkName(retired.network) << " " << retired.what << " while "
        << tw::AdStateName(retired.stateThen) << ", now "
        << (ad ? tw::AdStateName(ad->State()) : "gone") << "\n";
  }
  out << "banner: " << OnScreen(ads, tw::AdKind::Banner)
      << "; interstitial: " << OnScreen(ads, tw::AdKind::Interstitial)
      << "; rewarded: " << OnScreen(ads, tw::AdKind::Rewarded) << "\n"
      << "interstitials shown: " << ads.InterstitialsShown() << "\n";
  return kPassed;
}

}  // namespace

// Entries without a parse step have no check of their own. The lambdas index their arguments
// directly and count on the number of words that usage shows.
std::vector<Command> AdCommands() {
  return {
      {.name = "ads",
       .usage = "ads NETWORK KIND ready|nofill|fail [\"MESSAGE\"]",
       .parse = CheckOutcome,
       .run = ForceOutcome},
      {.name = "ad",
       .usage = "ad close|finish",
       .parse = [](ScriptArgs a) -> std::string {
         return a[0] == "close" || a[0] == "finish" ? "" : "ad takes close or finish";
       },
       .run = [](ScriptRunner& r, ScriptArgs a) { return CloseAd(r, a[0] == "finish"); }},
      {.name = "ad event",
       .usage = "ad event NETWORK \"TEXT\"",
       .parse = CheckEvent,
       .run = DeliverEvent},
      {.name = "expect adcall",
       .usage = "expect adcall NETWORK \"CALL\"",
       .parse = [](ScriptArgs a) -> std::string {
         // ParseAdNetwork needs somewhere to write; only its verdict is used here, and ExpectCall
         // parses the word again.
         tw::AdNetwork network;
         return tw::ParseAdNetwork(a[0], network) ? "" : "no ad network " + Quote(a[0]);
       },
       .run = ExpectCall},
      {.name = "expect ad",
       .usage = "expect ad KIND NETWORK|none",
       .parse = [](ScriptArgs a) -> std::string {
         tw::AdKind kind;
         tw::AdNetwork network;
         if (!tw::ParseAdKind(a[0], kind)) return "no ad kind " + Quote(a[0]);
         return a[1] == "none" || tw::ParseAdNetwork(a[1], network)
                    ? ""
                    : "no ad network " + Quote(a[1]);
       },
       .run = ExpectAd},
      {.name = "expect interstitials",
       .usage = "expect interstitials N",
       .parse = [](ScriptArgs a) { return CheckWhole("expect interstitials", a[0], 0, INT_MAX); },
       .run = [](ScriptRunner& r, ScriptArgs a) -> Result {
         // Compares the engine's running count exactly, so it fails when more interstitials were
         // shown than expected as well as when fewer were.
         const int shown = r.Engine().Ads().InterstitialsShown();
         return shown == WholeArg(a[0]) ? kPassed : r.Fail("saw " + std::to_string(shown));
       }},
      {.name = "print ads",
       .usage = "print ads",
       .run = [](ScriptRunner& r, ScriptArgs) { return PrintAds(r); }},
  };
}
