#pragma once
// Vexel Ads' stand-in. The SDK holds its ads itself: once initialised it loads every placement
// of the game on its own and tells its listener; the game asks whether a placement is ready and
// shows it by name. The banner has its own small interface.

#include <map>
#include <memory>
#include <string>

#include "platform/ads/ad_object.h"

namespace tw {

class AdNetworks;

enum class VexelShowResult { Failed, Skipped, Finished };
const char* VexelShowResultName(VexelShowResult result);  // "Failed", "Skipped", "Finished"

class VexelAdsListener {
 public:
  virtual ~VexelAdsListener() = default;
  virtual void OnVexelAdsReady(const std::string& placementId) = 0;
  virtual void OnVexelAdsDidFinish(const std::string& placementId, VexelShowResult result) = 0;
  virtual void OnVexelAdsDidError(const std::string& message) = 0;
  virtual void OnVexelAdsDidStart(const std::string& placementId) = 0;
};

class VexelSdk {
 public:
  // The placements the game's account has; the first is the default one.
  static constexpr const char* kDefaultPlacement = "defaultVideo";
  static constexpr const char* kPlacements[] = {kDefaultPlacement, "video", "rewardedVideo",
                                                "Banner"};

  explicit VexelSdk(AdNetworks& hub);
  ~VexelSdk();

  void Initialize(const std::string& gameId, bool testMode);  // again: reloads what is missing
  void AddListener(VexelAdsListener* listener);
  void RemoveListener(VexelAdsListener* listener);  // a listener going away must call this
  void SetMetaData(const std::string& category, const std::string& key, const std::string& value);
  bool IsReady(const std::string& placementId);
  bool IsReady();  // the default placement
  void Show(const std::string& placementId);

  void SetBannerPosition(const std::string& position);
  void ShowBanner(const std::string& placementId);
  void ShowBanner();  // the banner already loaded
  bool IsBannerLoaded();
  void HideBanner(bool destroy);
  // An event as the SDK sends one to its listener, for tests and play scripts.
  void Report(std::function<void(VexelAdsListener&)> event) { Tell(std::move(event)); }

 private:
  class Placement;
  void Tell(std::function<void(VexelAdsListener&)> event);
  Placement* Find(const std::string& placementId);

  AdNetworks& hub_;
  bool initialised_ = false;
  VexelAdsListener* listener_ = nullptr;
  std::map<std::string, std::shared_ptr<Placement>> placements_;
  std::string bannerPosition_ = "bottom centre";
  bool bannerLoaded_ = false;
};

}  // namespace tw
