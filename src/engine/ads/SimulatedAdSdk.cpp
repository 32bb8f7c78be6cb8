/*
 * Imitates an ad network, with one record per ad unit and at most one full-screen ad on screen. A
 * load runs through RequestLoad, FinishLoad and RaiseLoadResult: its outcome is fixed at the
 * start, held back while initialisation is under way, then written to the unit's state before the
 * handlers hear it. A full-screen ad runs through Show, FinishPlay and CloseShownAd, and the last
 * of these frees the unit for its next load. Handlers may call back into the SDK, so state is
 * settled before a notice goes out. Timers live in Subscriptions, and dropping one cancels its
 * timer.
 */
#include "engine/ads/SimulatedAdSdk.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/ads/SimulatedAdScreens.h"
#include "engine/loop/Scheduler.h"

namespace Engine {
namespace {

const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded video";
    }
    return "ad";
}

const char* ErrorMessage(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::NoFill:
            return "no fill";
        case AdErrorCode::NoNetwork:
            return "no internet connection";
        case AdErrorCode::NotInitialized:
            return "the SDK was never initialised";
        case AdErrorCode::NotReady:
            return "no ad loaded";
        case AdErrorCode::AlreadyShowing:
            return "another ad is on screen";
    }
    return "unknown error";
}

constexpr AdSdkConfiguration SimulatedConfiguration{.IsTestMode = true};

}  // namespace

// Made the first time an id is mentioned and kept as long as the SDK lives. Nothing erases units,
// so timers can look them up by id later without checking the result.
struct SimulatedAdSdk::Unit {
    // Set by the first request that names the unit.
    std::optional<AdFormat> Format;
    AdUnitState State = AdUnitState::NotLoaded;
    std::deque<LoadOutcome> Script;
    int LoadRequests = 0;
    int StartedLoads = 0;
    int ShowRequests = 0;
    // The load in flight, or a failed banner's own retry.
    Subscription LoadTimer;
    bool BannerCreated = false;
    bool BannerVisible = false;
    std::map<std::string, std::string, std::less<>> Extras;
};

// Exists just while a full-screen ad is up: a non-null _showing is the test for that, and
// destroying the record cancels both timers.
struct SimulatedAdSdk::Showing {
    std::string AdUnitId;
    AdFormat Format = AdFormat::Interstitial;
    double EndsAt = 0.0;
    bool Over = false;
    Subscription PlayTimer;
    Subscription Countdown;
};

// The settings are copied as given and then passed through the setters, so an out-of-range fill
// rate or load time is corrected here as well.
SimulatedAdSdk::SimulatedAdSdk(Scheduler& scheduler, SimulatedAdSdkSettings settings, UiRoot* ui)
    : _scheduler(scheduler), _settings(settings), _random(settings.Seed) {
    SetFillRate(settings.FillRate);
    SetLoadSeconds(settings.LoadSeconds);
    SetUiRoot(ui);
}

// Defined here because the members hold Unit, Showing and SimulatedAdScreens, which the header
// only declares; destroying them needs the full types.
SimulatedAdSdk::~SimulatedAdSdk() = default;

void SimulatedAdSdk::SetSdkKey(std::string key) {
    _sdkKey = std::move(key);
}

// The key is tested before anything else, so without one even an SDK that has already started
// sends no notice, though the request is still counted.
void SimulatedAdSdk::Initialize() {
    ++_initializeRequests;
    if (_sdkKey.empty()) {
        _scheduler.Log().Warning("ad SDK: no SDK key is set, initialisation refused");
        return;
    }
    if (_initialized) {
        Later(0.0, [this] { _sdkInitialized.OnNext(SimulatedConfiguration); });
        return;
    }
    if (_initializing)
        return;  // the notice on its way answers this request too
    _initializing = true;
    // Both flags change before the notice, so a handler that asks IsInitialized gets true. Loads
    // that ended too early report after it: with the default 0.5 seconds, a load requested
    // together with Initialize and taking 0.1 is held from 0.1 to 0.5.
    _initializeTimer = _scheduler.After(_settings.InitializeSeconds, [this] {
        _initializeTimer.Dispose();
        _initializing = false;
        _initialized = true;
        _scheduler.Log().Info("ad SDK: initialised (simulated, test ads only)");
        _sdkInitialized.OnNext(SimulatedConfiguration);
        std::vector<std::function<void()>> waiting = std::move(_afterInitialized);
        _afterInitialized.clear();
        for (auto& finish : waiting) finish();
    });
}

Subscription SimulatedAdSdk::OnSdkInitialized(InitializedHandler handler) {
    return _sdkInitialized.Subscribe(std::move(handler));
}

// The position is ignored. Cancelling LoadTimer drops a load in flight or a pending retry, and
// State must go back to NotLoaded or RequestLoad would ignore the request. BannerVisible is left
// alone, so a banner that was asked to show reappears once the new load succeeds.
void SimulatedAdSdk::CreateBanner(std::string_view adUnitId, BannerPosition /*position*/) {
    Unit& unit = UnitFor(adUnitId, AdFormat::Banner);
    unit.BannerCreated = true;
    // Created again: the old banner goes and the new one loads afresh.
    unit.LoadTimer.Dispose();
    unit.State = AdUnitState::NotLoaded;
    RefreshBanner();
    RequestLoad(adUnitId, AdFormat::Banner);
}

void SimulatedAdSdk::SetBannerExtraParameter(std::string_view adUnitId, std::string_view key,
                                             std::string_view value) {
    UnitFor(adUnitId, AdFormat::Banner).Extras.insert_or_assign(std::string(key), std::string(value));
}

void SimulatedAdSdk::ShowBanner(std::string_view adUnitId) {
    UnitFor(adUnitId, AdFormat::Banner).BannerVisible = true;
    RefreshBanner();
}

void SimulatedAdSdk::HideBanner(std::string_view adUnitId) {
    UnitFor(adUnitId, AdFormat::Banner).BannerVisible = false;
    RefreshBanner();
}

Subscription SimulatedAdSdk::OnBannerLoaded(AdHandler handler) {
    return _bannerLoaded.Subscribe(std::move(handler));
}
Subscription SimulatedAdSdk::OnBannerLoadFailed(AdErrorHandler handler) {
    return _bannerLoadFailed.Subscribe(std::move(handler));
}

void SimulatedAdSdk::LoadInterstitial(std::string_view adUnitId) {
    RequestLoad(adUnitId, AdFormat::Interstitial);
}

// Asks through FindUnit, so a query neither creates a unit nor throws over a format. A unit that
// was scripted but not yet requested has an empty Format, which compares unequal and gives false.
bool SimulatedAdSdk::IsInterstitialReady(std::string_view adUnitId) const {
    const Unit* unit = FindUnit(adUnitId);
    return unit != nullptr && unit->Format == AdFormat::Interstitial && unit->State == AdUnitState::Loaded;
}

void SimulatedAdSdk::ShowInterstitial(std::string_view adUnitId) {
    Show(adUnitId, AdFormat::Interstitial);
}

Subscription SimulatedAdSdk::OnInterstitialLoaded(AdHandler handler) {
    return _interstitialLoaded.Subscribe(std::move(handler));
}
Subscription SimulatedAdSdk::OnInterstitialLoadFailed(AdErrorHandler handler) {
    return _interstitialLoadFailed.Subscribe(std::move(handler));
}
Subscription SimulatedAdSdk::OnInterstitialDisplayed(AdHandler handler) {
    return _interstitialDisplayed.Subscribe(std::move(handler));
}
Subscription SimulatedAdSdk::OnInterstitialDisplayFailed(AdErrorHandler handler) {
    return _interstitialDisplayFailed.Subscribe(std::move(handler));
}
Subscription SimulatedAdSdk::OnInterstitialHidden(AdHandler handler) {
    return _interstitialHidden.Subscribe(std::move(handler));
}

void SimulatedAdSdk::LoadRewardedAd(std::string_view adUnitId) {
    RequestLoad(adUnitId, AdFormat::Rewarded);
}

bool SimulatedAdSdk::IsRewardedAdReady(std::string_view adUnitId) const {
    const Unit* unit = FindUnit(adUnitId);
    return unit != nullptr && unit->Format == AdFormat::Rewarded && unit->State == AdUnitState::Loaded;
}

void SimulatedAdSdk::ShowRewardedAd(std::string_view adUnitId) {
    Show(adUnitId, AdFormat::Rewarded);
}

Subscription SimulatedAdSdk::OnRewardedAdLoaded(AdHandler handler) {
    return _rewardedLoaded.Subscribe(std::move(handler));
}
Subscription SimulatedAdSdk::OnRewardedAdLoadFailed(AdErrorHandler handler) {
    return _rewardedLoadFailed.Subscribe(std::move(handler));
}
Subscription SimulatedAdSdk::OnRewardedAdDisplayed(AdHandler handler) {
    return _rewardedDisplayed.Subscribe(std::move(handler));
}
Subscription SimulatedAdSdk::OnRewardedAdDisplayFailed(AdErrorHandler handler) {
    return _rewardedDisplayFailed.Subscribe(std::move(handler));
}
Subscription SimulatedAdSdk::OnRewardedAdHidden(AdHandler handler) {
    return _rewardedHidden.Subscribe(std::move(handler));
}
Subscription SimulatedAdSdk::OnRewardedAdReceivedReward(RewardHandler handler) {
    return _rewardReceived.Subscribe(std::move(handler));
}

// NaN needs its own test because std::clamp would hand it back unchanged. 1.5 becomes 1, while
// -0.2 and NaN become 0.
void SimulatedAdSdk::SetFillRate(float fillRate) {
    _settings.FillRate = std::isnan(fillRate) ? 0.0f : std::clamp(fillRate, 0.0f, 1.0f);
}

// std::max returns NaN when that is its first argument, hence the separate test.
void SimulatedAdSdk::SetLoadSeconds(double seconds) {
    _settings.LoadSeconds = std::isnan(seconds) ? 0.0 : std::max(seconds, 0.0);
}

// The old screens are destroyed before new ones are made, and RefreshBanner then puts the strip
// back if a banner is due. An ad still playing when the root is taken away needs nothing here: its
// timer runs on and FinishPlay closes it.
void SimulatedAdSdk::SetUiRoot(UiRoot* ui) {
    _screens.reset();
    if (ui != nullptr)
        _screens = std::make_unique<SimulatedAdScreens>(*ui);
    RefreshBanner();
    // An ad that was over and waiting for its close button closes now.
    if (_showing && _showing->Over && !_screens)
        CloseShownAd();
}

// Does not go through UnitFor, since no format is known yet; Format stays empty until the first
// real request sets it.
void SimulatedAdSdk::ScriptNextLoad(std::string_view adUnitId, LoadOutcome outcome) {
    auto it = _units.find(adUnitId);
    if (it == _units.end())
        it = _units.try_emplace(std::string(adUnitId)).first;
    it->second.Script.push_back(outcome);
}

// Reached from the close button, from FinishPlay, from SetUiRoot and from outside. Moving _showing
// out first makes a second call return at once, and the local record takes PlayTimer with it when
// the function ends. A 5-second rewarded video closed after 2 seconds therefore never reaches
// FinishPlay and sends hidden without a reward.
void SimulatedAdSdk::CloseShownAd() {
    if (!_showing)
        return;
    // Its timers end with it.
    const std::unique_ptr<Showing> shown = std::move(_showing);
    _units.find(shown->AdUnitId)->second.State = AdUnitState::NotLoaded;
    if (_screens)
        _screens->HideFullscreen();
    const AdInfo info = InfoOf(shown->AdUnitId, shown->Format);
    if (shown->Format == AdFormat::Rewarded) {
        Later(0.0, [this, info] { _rewardedHidden.OnNext(info); });
    } else {
        Later(0.0, [this, info] { _interstitialHidden.OnNext(info); });
    }
}

AdUnitState SimulatedAdSdk::State(std::string_view adUnitId) const {
    const Unit* unit = FindUnit(adUnitId);
    return unit ? unit->State : AdUnitState::NotLoaded;
}

int SimulatedAdSdk::LoadRequestCount(std::string_view adUnitId) const {
    const Unit* unit = FindUnit(adUnitId);
    return unit ? unit->LoadRequests : 0;
}

int SimulatedAdSdk::StartedLoadCount(std::string_view adUnitId) const {
    const Unit* unit = FindUnit(adUnitId);
    return unit ? unit->StartedLoads : 0;
}

int SimulatedAdSdk::ShowRequestCount(std::string_view adUnitId) const {
    const Unit* unit = FindUnit(adUnitId);
    return unit ? unit->ShowRequests : 0;
}

std::optional<std::string> SimulatedAdSdk::ShowingAdUnit() const {
    if (!_showing)
        return std::nullopt;
    return _showing->AdUnitId;
}

bool SimulatedAdSdk::IsBannerShown(std::string_view adUnitId) const {
    const Unit* unit = FindUnit(adUnitId);
    return unit != nullptr && unit->BannerCreated && unit->BannerVisible &&
           unit->State == AdUnitState::Loaded;
}

std::optional<std::string> SimulatedAdSdk::BannerExtraParameter(std::string_view adUnitId,
                                                                std::string_view key) const {
    const Unit* unit = FindUnit(adUnitId);
    if (unit == nullptr)
        return std::nullopt;
    const auto it = unit->Extras.find(key);
    if (it == unit->Extras.end())
        return std::nullopt;
    return it->second;
}

// Leaves out _loadStarted, whose watchers are not handlers of an SDK notice.
std::size_t SimulatedAdSdk::HandlerCount() const {
    return _sdkInitialized.SubscriberCount() + _bannerLoaded.SubscriberCount() +
           _bannerLoadFailed.SubscriberCount() + _interstitialLoaded.SubscriberCount() +
           _interstitialLoadFailed.SubscriberCount() + _interstitialDisplayed.SubscriberCount() +
           _interstitialDisplayFailed.SubscriberCount() + _interstitialHidden.SubscriberCount() +
           _rewardedLoaded.SubscriberCount() + _rewardedLoadFailed.SubscriberCount() +
           _rewardedDisplayed.SubscriberCount() + _rewardedDisplayFailed.SubscriberCount() +
           _rewardedHidden.SubscriberCount() + _rewardReceived.SubscriberCount();
}

Subscription SimulatedAdSdk::WatchLoadsStarted(std::function<void(const std::string& adUnitId)> watcher) {
    return _loadStarted.Subscribe(std::move(watcher));
}

// The first request that names a unit fixes its format for good; a later one with another format
// throws std::invalid_argument. The reference stays valid while other units are added, because
// std::map does not move its elements.
SimulatedAdSdk::Unit& SimulatedAdSdk::UnitFor(std::string_view adUnitId, AdFormat format) {
    auto it = _units.find(adUnitId);
    if (it == _units.end())
        it = _units.try_emplace(std::string(adUnitId)).first;
    Unit& unit = it->second;
    if (unit.Format && *unit.Format != format) {
        throw std::invalid_argument("ad unit " + std::string(adUnitId) + " is a " + FormatName(*unit.Format) +
                                    ", not a " + FormatName(format));
    }
    unit.Format = format;
    return unit;
}

const SimulatedAdSdk::Unit* SimulatedAdSdk::FindUnit(std::string_view adUnitId) const {
    const auto it = _units.find(adUnitId);
    return it == _units.end() ? nullptr : &it->second;
}

// The outcome is settled here and not when the timer fires, so a change of fill rate, reachability
// or script during the load does not affect it.
void SimulatedAdSdk::RequestLoad(std::string_view adUnitId, AdFormat format) {
    Unit& unit = UnitFor(adUnitId, format);
    ++unit.LoadRequests;
    if (unit.State != AdUnitState::NotLoaded)
        return;  // one ad and one load at a time
    unit.State = AdUnitState::Loading;
    ++unit.StartedLoads;

    LoadOutcome outcome = LoadOutcome::Fails;
    AdErrorCode failure = AdErrorCode::NoFill;
    // The order matters. A script wins even offline, and a scripted failure is reported as NoFill.
    // The generator is consulted just for unscripted loads while online, so scripted and offline
    // loads draw nothing from it.
    if (!unit.Script.empty()) {
        outcome = unit.Script.front();
        unit.Script.pop_front();
    } else if (_reachability == InternetReachability::NotReachable) {
        failure = AdErrorCode::NoNetwork;
    } else if (_random.Chance(_settings.FillRate)) {
        outcome = LoadOutcome::Succeeds;
    }
    // The timer fires after this call has returned, when the caller's string_view may have lost
    // its text, so the callback takes a copy.
    const std::string key(adUnitId);
    unit.LoadTimer = _scheduler.After(_settings.LoadSeconds,
                                      [this, key, outcome, failure] { FinishLoad(key, outcome, failure); });
    _loadStarted.OnNext(key);
}

// A load that ends during initialisation is parked, with its unit still Loading, and this method
// runs again once the SDK is up. If Initialize was not called, or was refused for lack of a key,
// even a scripted success turns into a NotInitialized failure.
void SimulatedAdSdk::FinishLoad(const std::string& adUnitId, LoadOutcome outcome, AdErrorCode failure) {
    Unit& unit = _units.find(adUnitId)->second;
    unit.LoadTimer.Dispose();
    if (!_initialized) {
        if (_initializing) {
            _afterInitialized.push_back(
                [this, adUnitId, outcome, failure] { FinishLoad(adUnitId, outcome, failure); });
            return;
        }
        outcome = LoadOutcome::Fails;
        failure = AdErrorCode::NotInitialized;
    }
    RaiseLoadResult(adUnitId, unit, outcome, failure);
}

void SimulatedAdSdk::RaiseLoadResult(const std::string& adUnitId, Unit& unit, LoadOutcome outcome,
                                     AdErrorCode failure) {
    const AdFormat format = *unit.Format;
    // The state first: a handler may ask for the next load at once.
    unit.State = outcome == LoadOutcome::Succeeds ? AdUnitState::Loaded : AdUnitState::NotLoaded;
    if (outcome == LoadOutcome::Succeeds) {
        const AdInfo info = InfoOf(adUnitId, format);
        switch (format) {
            case AdFormat::Banner:
                RefreshBanner();
                _bannerLoaded.OnNext(info);
                break;
            case AdFormat::Interstitial:
                _interstitialLoaded.OnNext(info);
                break;
            case AdFormat::Rewarded:
                _rewardedLoaded.OnNext(info);
                break;
        }
        return;
    }
    const AdError error{.AdUnitId = adUnitId, .Code = failure, .Message = ErrorMessage(failure)};
    switch (format) {
        case AdFormat::Banner:
            // A banner keeps trying by itself (a handler creating it again
            // replaces this retry).
            unit.LoadTimer = _scheduler.After(_settings.BannerRetrySeconds, [this, adUnitId] {
                Unit& banner = _units.find(adUnitId)->second;
                banner.LoadTimer.Dispose();
                // Going through RequestLoad, the retry counts as a request, takes the next
                // scripted outcome and sets up another retry if it fails too. With the defaults
                // its result comes 16 seconds after the failure, 15 of waiting and 1 of loading.
                RequestLoad(adUnitId, AdFormat::Banner);
            });
            _bannerLoadFailed.OnNext(error);
            break;
        case AdFormat::Interstitial:
            _interstitialLoadFailed.OnNext(error);
            break;
        case AdFormat::Rewarded:
            _rewardedLoadFailed.OnNext(error);
            break;
    }
}

// Refused requests are counted too, and a refused unit keeps its state, so an ad that was loaded
// can still be shown later.
void SimulatedAdSdk::Show(std::string_view adUnitId, AdFormat format) {
    Unit& unit = UnitFor(adUnitId, format);
    ++unit.ShowRequests;
    const std::string key(adUnitId);
    const bool refused = _showing || unit.State != AdUnitState::Loaded;
    if (refused) {
        // An ad on screen takes precedence as the reason: showing the same unit again gives
        // AlreadyShowing, not NotReady.
        const AdErrorCode code = _showing ? AdErrorCode::AlreadyShowing : AdErrorCode::NotReady;
        const AdError error{.AdUnitId = key, .Code = code, .Message = ErrorMessage(code)};
        if (format == AdFormat::Rewarded) {
            Later(0.0, [this, error] { _rewardedDisplayFailed.OnNext(error); });
        } else {
            Later(0.0, [this, error] { _interstitialDisplayFailed.OnNext(error); });
        }
        return;
    }

    unit.State = AdUnitState::Showing;
    _showing = std::make_unique<Showing>();
    _showing->AdUnitId = key;
    _showing->Format = format;
    _showing->EndsAt = _scheduler.Time().TimeSeconds() + _settings.ShowSeconds;
    const AdInfo info = InfoOf(key, format);
    if (format == AdFormat::Rewarded) {
        Later(0.0, [this, info] { _rewardedDisplayed.OnNext(info); });
    } else {
        Later(0.0, [this, info] { _interstitialDisplayed.OnNext(info); });
    }
    // Started after the displayed notice: with no play time at all, that
    // notice still comes first.
    _showing->PlayTimer = _scheduler.After(_settings.ShowSeconds, [this] { FinishPlay(); });
    if (_screens) {
        _screens->ShowFullscreen(format == AdFormat::Rewarded ? "Test rewarded video" : "Test interstitial",
                                 [this] { CloseShownAd(); });
        _showing->Countdown = _scheduler.EveryFrame([this] { UpdateCountdown(); });
        UpdateCountdown();
    }
}

// Over is set before the reward goes out, so a handler that takes the UI root away at that point
// closes the ad. The reward is sent directly, not through Later, since this already runs from a
// timer. A handler may close the ad, which is why _showing is tested again afterwards.
void SimulatedAdSdk::FinishPlay() {
    if (!_showing)
        return;
    _showing->PlayTimer.Dispose();
    _showing->Over = true;
    if (_showing->Format == AdFormat::Rewarded) {
        const AdInfo info = InfoOf(_showing->AdUnitId, _showing->Format);
        _rewardReceived.OnNext(AdReward{.Label = "reward", .Amount = 1}, info);
    }
    if (!_showing)
        return;  // a handler closed it
    if (_screens) {
        UpdateCountdown();
    } else {
        CloseShownAd();
    }
}

void SimulatedAdSdk::UpdateCountdown() {
    if (!_showing || !_screens)
        return;
    const bool rewarded = _showing->Format == AdFormat::Rewarded;
    if (_showing->Over) {
        _screens->SetCountdown(rewarded ? "Reward earned" : "Ad over");
        return;
    }
    // Rounded up below, so 4.7 seconds left reads 5 and 0.8 reads 1. The floor of 0 covers a frame
    // that comes after EndsAt but before PlayTimer has fired.
    const double left = std::max(0.0, _showing->EndsAt - _scheduler.Time().TimeSeconds());
    const std::string seconds = std::to_string(static_cast<long long>(std::ceil(left)));
    _screens->SetCountdown((rewarded ? "Reward in " : "Ends in ") + seconds);
}

// All banner units share one strip, so it stays up while at least one is created, visible and
// loaded; hiding one of two such banners leaves it there. Call this after a change to those fields
// that could alter the answer.
void SimulatedAdSdk::RefreshBanner() {
    if (!_screens)
        return;
    const bool shown = std::any_of(_units.begin(), _units.end(), [](const auto& entry) {
        const Unit& unit = entry.second;
        return unit.BannerCreated && unit.BannerVisible && unit.State == AdUnitState::Loaded;
    });
    _screens->SetBannerShown(shown);
}

AdInfo SimulatedAdSdk::InfoOf(const std::string& adUnitId, AdFormat format) const {
    return AdInfo{.AdUnitId = adUnitId, .Format = format, .NetworkName = "Simulated"};
}

// The id lets the callback remove its own entry. Until then the map keeps the Subscription alive;
// without that the timer would be cancelled as soon as this method returned.
void SimulatedAdSdk::Later(double seconds, std::function<void()> notice) {
    const std::uint64_t id = ++_lastNotice;
    _pendingNotices.emplace(id, _scheduler.After(seconds, [this, id, notice = std::move(notice)] {
        _pendingNotices.erase(id);
        notice();
    }));
}

}  // namespace Engine
