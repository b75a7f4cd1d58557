// The commands that work the ad networks' stand-ins: what their next loads come to, the ad on
// screen, the calls they received and what is shown.

#include <climits>

#include "platform/ads/ad_networks.h"
#include "platform/core/engine_host.h"
#include "play/command_result.h"
#include "play/play_script.h"

namespace {

std::string CheckNetworkAndKind(ScriptArgs a) {
  tw::AdNetwork network;
  tw::AdKind kind;
  if (!tw::ParseAdNetwork(a[0], network))
    return "no ad network " + Quote(a[0]) + " (admob, audience, vexel, applovin, chartboost)";
  if (!tw::ParseAdKind(a[1], kind))
    return "no ad kind " + Quote(a[1]) + " (banner, interstitial, rewarded)";
  return "";
}

std::string CheckOutcome(ScriptArgs a) {
  if (std::string e = CheckNetworkAndKind(a); !e.empty()) return e;
  if (a[2] != "ready" && a[2] != "nofill" && a[2] != "fail")
    return "ads takes ready, nofill or fail";
  if (a.size() > 3 && a[2] != "fail") return "only fail takes a message";
  return "";
}

Result ForceOutcome(ScriptRunner& r, ScriptArgs a) {
  tw::AdNetwork network;
  tw::AdKind kind;
  tw::ParseAdNetwork(a[0], network);
  tw::ParseAdKind(a[1], kind);
  const tw::AdOutcome outcome = a[2] == "ready"    ? tw::AdOutcome::Ready
                                : a[2] == "nofill" ? tw::AdOutcome::NoFill
                                                   : tw::AdOutcome::Fail;
  r.Engine().Ads().ForceOutcome(network, kind, outcome, a.size() > 3 ? a[3] : "");
  return kPassed;
}

// "Show" matches a recorded "Show" and "Show(video)"; "Show(video)" only the latter.
bool CallMatches(const std::string& recorded, const std::string& call) {
  if (recorded == call) return true;
  if (recorded.size() <= call.size() || recorded.compare(0, call.size(), call) != 0) return false;
  const char next = recorded[call.size()];
  return next == '(' || next == '=';
}

Result ExpectCall(ScriptRunner& r, ScriptArgs a) {
  tw::AdNetwork network;
  tw::ParseAdNetwork(a[0], network);
  const std::vector<tw::AdCall>& calls = r.Engine().Ads().Calls();
  for (size_t i = r.AdCallsRead(); i < calls.size(); ++i)
    if (calls[i].network == network && CallMatches(calls[i].text, a[1])) {
      r.AdCallsRead() = i + 1;
      return kPassed;
    }
  std::string seen;
  for (size_t i = r.AdCallsRead(); i < calls.size(); ++i)
    if (calls[i].network == network) seen += (seen.empty() ? "" : ", ") + calls[i].text;
  return r.Fail("not called after the calls expected so far; " + std::string(a[0]) +
                (seen.empty() ? " received nothing since" : " received since: " + seen));
}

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
  return ad && ad->kind == kind ? tw::AdNetworkName(ad->network) : "none";
}

Result ExpectAd(ScriptRunner& r, ScriptArgs a) {
  tw::AdKind kind;
  tw::ParseAdKind(a[0], kind);
  const std::string seen = OnScreen(r.Engine().Ads(), kind);
  const bool ok = a[1] == "none" ? seen == "none"
                                 : (" " + seen + " ").find(" " + a[1] + " ") != std::string::npos;
  return ok ? kPassed : r.Fail("saw " + seen);
}

Result CloseAd(ScriptRunner& r, bool finish) {
  tw::AdNetworks& ads = r.Engine().Ads();
  if (!ads.FullScreenShowing()) return r.Fail("no full-screen ad is showing");
  ads.CloseFullScreen(finish);
  r.RunFrames(1);
  return kPassed;
}

Result PrintAds(ScriptRunner& r) {
  tw::AdNetworks& ads = r.Engine().Ads();
  std::ostream& out = r.Out();
  for (size_t i = 0; i < ads.Calls().size(); ++i)
    out << i + 1 << " " << tw::AdNetworkName(ads.Calls()[i].network) << " " << ads.Calls()[i].text
        << "\n";
  out << "banner: " << OnScreen(ads, tw::AdKind::Banner)
      << "; interstitial: " << OnScreen(ads, tw::AdKind::Interstitial)
      << "; rewarded: " << OnScreen(ads, tw::AdKind::Rewarded) << "\n"
      << "interstitials shown: " << ads.InterstitialsShown() << "\n";
  return kPassed;
}

}  // namespace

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
      {.name = "expect adcall",
       .usage = "expect adcall NETWORK \"CALL\"",
       .parse = [](ScriptArgs a) -> std::string {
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
         const int shown = r.Engine().Ads().InterstitialsShown();
         return shown == WholeArg(a[0]) ? kPassed : r.Fail("saw " + std::to_string(shown));
       }},
      {.name = "print ads",
       .usage = "print ads",
       .run = [](ScriptRunner& r, ScriptArgs) { return PrintAds(r); }},
  };
}
