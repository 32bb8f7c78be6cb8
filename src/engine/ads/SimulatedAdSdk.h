#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/IAdSdk.h"
#include "engine/core/Subscription.h"
#include "engine/random/Random.h"
#include "engine/reactive/Subject.h"

namespace Engine {

class Scheduler;
class SimulatedAdScreens;
class UiRoot;

struct SimulatedAdSdkSettings {
    // From the first Initialize to the initialised notice.
    double InitializeSeconds = 0.5;
    // From a load request to its loaded or load-failed notice.
    double LoadSeconds = 1.0;
    // The chance that a load finds an ad, 0..1.
    float FillRate = 1.0f;
    // How long a shown full-screen ad plays before it is over.
    double ShowSeconds = 5.0;
    // A banner that failed to load tries again by itself after this.
    double BannerRetrySeconds = 15.0;
    // Seeds the generator that decides which loads fail.
    std::uint64_t Seed = 1;
};

// Where one ad unit stands. A banner is NotLoaded, Loading or Loaded.
enum class AdUnitState { NotLoaded, Loading, Loaded, Showing };

enum class LoadOutcome { Succeeds, Fails };

// The ad SDK of desktop and headless runs: no network, no vendor, the same
// behaviour every run for a seed.
//
// - Initialize (with a key set) answers with the initialised notice
//   InitializeSeconds later; the SDK starts once, and every later Initialize
//   answers again on the next turn.
// - Each unit holds at most one ad and one load in flight: a load requested
//   while its unit is loading, loaded or showing is ignored. A load ends
//   LoadSeconds later: with the outcome scripted for the unit's next load if
//   there is one, else failed while the device is offline, else filled with
//   FillRate's chance drawn from the seeded generator. A load that ends
//   while the SDK is still initialising waits for it; one that ends before
//   Initialize was ever asked fails.
// - One full-screen ad at a time: a show while one is on screen, or of a
//   unit with nothing loaded, is answered with display failed. A shown ad is
//   displayed on the next turn and plays ShowSeconds. Without a UI root it
//   then closes by itself (a rewarded video reports its reward first). With
//   one it shows a test screen with a countdown and a close button and
//   blocks the game's taps; a rewarded video pays only once its countdown
//   is over, and closing it earlier hides it without reward.
// - Every notice comes on a later turn of the loop, through the scheduler;
//   none is delivered inside the request that caused it.
//
// The session owns it for the whole run (the scheduler and the UI root must
// outlive it). Main thread only.
class SimulatedAdSdk final : public IAdSdk {
public:
    explicit SimulatedAdSdk(Scheduler& scheduler, SimulatedAdSdkSettings settings = {}, UiRoot* ui = nullptr);
    SimulatedAdSdk(const SimulatedAdSdk&) = delete;
    SimulatedAdSdk& operator=(const SimulatedAdSdk&) = delete;
    ~SimulatedAdSdk() override;

    // IAdSdk.
    void SetSdkKey(std::string key) override;
    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }
    Subscription OnSdkInitialized(InitializedHandler handler) override;

    void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
    void SetBannerExtraParameter(std::string_view adUnitId, std::string_view key,
                                 std::string_view value) override;
    void ShowBanner(std::string_view adUnitId) override;
    void HideBanner(std::string_view adUnitId) override;
    Subscription OnBannerLoaded(AdHandler handler) override;
    Subscription OnBannerLoadFailed(AdErrorHandler handler) override;

    void LoadInterstitial(std::string_view adUnitId) override;
    bool IsInterstitialReady(std::string_view adUnitId) const override;
    void ShowInterstitial(std::string_view adUnitId) override;
    Subscription OnInterstitialLoaded(AdHandler handler) override;
    Subscription OnInterstitialLoadFailed(AdErrorHandler handler) override;
    Subscription OnInterstitialDisplayed(AdHandler handler) override;
    Subscription OnInterstitialDisplayFailed(AdErrorHandler handler) override;
    Subscription OnInterstitialHidden(AdHandler handler) override;

    void LoadRewardedAd(std::string_view adUnitId) override;
    bool IsRewardedAdReady(std::string_view adUnitId) const override;
    void ShowRewardedAd(std::string_view adUnitId) override;
    Subscription OnRewardedAdLoaded(AdHandler handler) override;
    Subscription OnRewardedAdLoadFailed(AdErrorHandler handler) override;
    Subscription OnRewardedAdDisplayed(AdHandler handler) override;
    Subscription OnRewardedAdDisplayFailed(AdErrorHandler handler) override;
    Subscription OnRewardedAdHidden(AdHandler handler) override;
    Subscription OnRewardedAdReceivedReward(RewardHandler handler) override;

    InternetReachability Reachability() const override { return _reachability; }

    // Tuning, for the loads started from now on.
    void SetFillRate(float fillRate);
    void SetLoadSeconds(double seconds);
    void SetReachability(InternetReachability reachability) { _reachability = reachability; }
    // The UI root the next full-screen ads and the banner are shown under
    // (null: none, shown ads close by themselves).
    void SetUiRoot(UiRoot* ui);

    // Scripts the outcome of the next load of `adUnitId` (queued: each call
    // scripts the load after the previous one's).
    void ScriptNextLoad(std::string_view adUnitId, LoadOutcome outcome);

    // Closes the full-screen ad on screen, as its close button does.
    void CloseShownAd();

    // What happened so far, for tests and the headless summary.
    AdUnitState State(std::string_view adUnitId) const;
    // Every load request of the unit (creating a banner counts as one), and
    // those that actually started a load.
    int LoadRequestCount(std::string_view adUnitId) const;
    int StartedLoadCount(std::string_view adUnitId) const;
    int ShowRequestCount(std::string_view adUnitId) const;
    int InitializeRequestCount() const { return _initializeRequests; }
    // The unit of the full-screen ad on screen, if any.
    std::optional<std::string> ShowingAdUnit() const;
    // Created, loaded and asked to show.
    bool IsBannerShown(std::string_view adUnitId) const;
    std::optional<std::string> BannerExtraParameter(std::string_view adUnitId, std::string_view key) const;
    // Handlers subscribed to all notices together.
    std::size_t HandlerCount() const;
    // Hears each load as it starts, with its unit, at once inside the
    // request (a look inside the simulation, not an SDK notice).
    Subscription WatchLoadsStarted(std::function<void(const std::string& adUnitId)> watcher);
    // The test screens, while a UI root is set.
    const SimulatedAdScreens* Screens() const { return _screens.get(); }

private:
    struct Unit;
    struct Showing;

    Unit& UnitFor(std::string_view adUnitId, AdFormat format);
    const Unit* FindUnit(std::string_view adUnitId) const;
    void RequestLoad(std::string_view adUnitId, AdFormat format);
    void FinishLoad(const std::string& adUnitId, LoadOutcome outcome, AdErrorCode failure);
    void RaiseLoadResult(const std::string& adUnitId, Unit& unit, LoadOutcome outcome, AdErrorCode failure);
    void Show(std::string_view adUnitId, AdFormat format);
    void FinishPlay();
    void UpdateCountdown();
    void RefreshBanner();
    AdInfo InfoOf(const std::string& adUnitId, AdFormat format) const;
    // Runs `notice` on a later turn of the loop (`seconds` from now at least
    // the next frame), unless this SDK is gone first.
    void Later(double seconds, std::function<void()> notice);

    Scheduler& _scheduler;
    SimulatedAdSdkSettings _settings;
    Random _random;
    InternetReachability _reachability = InternetReachability::ViaLocalAreaNetwork;
    std::string _sdkKey;
    bool _initializing = false;
    bool _initialized = false;
    int _initializeRequests = 0;
    std::vector<std::function<void()>> _afterInitialized;
    std::map<std::string, Unit, std::less<>> _units;
    std::unique_ptr<Showing> _showing;
    std::unique_ptr<SimulatedAdScreens> _screens;

    Subject<AdSdkConfiguration> _sdkInitialized;
    Subject<AdInfo> _bannerLoaded;
    Subject<AdError> _bannerLoadFailed;
    Subject<AdInfo> _interstitialLoaded;
    Subject<AdError> _interstitialLoadFailed;
    Subject<AdInfo> _interstitialDisplayed;
    Subject<AdError> _interstitialDisplayFailed;
    Subject<AdInfo> _interstitialHidden;
    Subject<AdInfo> _rewardedLoaded;
    Subject<AdError> _rewardedLoadFailed;
    Subject<AdInfo> _rewardedDisplayed;
    Subject<AdError> _rewardedDisplayFailed;
    Subject<AdInfo> _rewardedHidden;
    Subject<AdReward, AdInfo> _rewardReceived;
    Subject<std::string> _loadStarted;

    // Last: pending timers go first when this SDK is destroyed.
    Subscription _initializeTimer;
    std::uint64_t _lastNotice = 0;
    std::map<std::uint64_t, Subscription> _pendingNotices;
};

}  // namespace Engine
