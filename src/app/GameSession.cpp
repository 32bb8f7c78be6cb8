/*
 * Owns the engine parts of one run and puts the game together on top of them. The constructor sets
 * up what needs no content; StartGame reads the content, creates the UI, assets and services, and
 * adds the entry point that runs the game. ProcessInput needs the UI root StartGame makes, and
 * RestartLevel needs a game already there. A restart swaps the content and the game's context
 * while the loop, scene and services stay. Sound depends on two shared flags, the player's switch
 * and the pause.
 */
#include "app/GameSession.h"

#include <algorithm>

#include "analytics/AnalyticsServiceInitializer.h"
#include "app/CommandLine.h"
#include "app/SessionComponents.h"
#include "app/SessionSounds.h"
#include "engine/audio/SilentAudio.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/ui/UiRoot.h"
#include "engine/platform/DataFolder.h"
#include "engine/assets/StandardDecoders.h"
#include "engine/render/ImageDecoder.h"
#include "engine/templates/ObjectTemplateDecoder.h"

namespace Heapfield {
namespace {

Engine::LoopSettings Settings(const LaunchOptions& options) {
    Engine::LoopSettings settings;
    settings.HeadlessFps = options.Fps;
    return settings;
}

// A session that only checks content touches no folder: it has no data
// folder. A designer's run saves into a scratch folder of its own.
std::filesystem::path DataFolderOf(const LaunchOptions& options, const Engine::ScratchFolder* scratch) {
    if (options.CheckContent) return {};
    if (scratch != nullptr) return scratch->Path();
    return Engine::PrepareDataFolder(options.DataDir);
}

// Checking content wins over the other options: with CheckContent set, no scratch folder is made
// even if a start level is given.
bool IsDesignerRun(const LaunchOptions& options) {
    return !options.CheckContent && (options.StartLevel || options.WatchContent);
}

}  // namespace

// Members are initialised in the order the class declares them, not in the order of this list.
// _scratch must come before _dataFolder, _dataFolder before _analytics, and _haptics before
// _switchedHaptics, since each is used to make the next. A null haptics or audio is replaced by
// RecordingHaptics or SilentAudio, so later code can use both without a test.
GameSession::GameSession(const LaunchOptions& options, const Engine::AppInfo& app, Engine::ILog& log,
                         std::unique_ptr<Engine::IHaptics> haptics, std::unique_ptr<Engine::IAudio> audio)
    : _scratch(IsDesignerRun(options) ? std::make_unique<Engine::ScratchFolder>("heapfield-scratch") : nullptr),
      _dataFolder(DataFolderOf(options, _scratch.get())),
      _startLevel(options.StartLevel),
      _loop(log, Settings(options)),
      _worker(_loop.GetScheduler()),
      _physics(log),
      _random(options.Seed),
      _tweens(_loop.GetScheduler(), _random),
      _analytics(_dataFolder / Engine::AnalyticsFileName, _loop.Time(), log),
      _secondAnalytics(log),
      _adSdk(_loop.GetScheduler(), Engine::SimulatedAdSdkSettings{.InitializeSeconds = 0.5,
                                                                  .LoadSeconds = options.AdLatency,
                                                                  .FillRate = options.AdFill,
                                                                  .ShowSeconds = 5.0,
                                                                  .BannerRetrySeconds = 15.0,
                                                                  .Seed = options.Seed}),
      _routes(log),
      _haptics(haptics ? std::move(haptics) : std::make_unique<Engine::RecordingHaptics>(_loop.Time())),
      _switchedHaptics(*_haptics),
      _audio(audio ? std::move(audio) : std::make_unique<Engine::SilentAudio>()),
      _scene(std::make_unique<Engine::Scene>(_loop.GetScheduler())) {
    // The hooks and the quit handler below capture this session, so it must stay at one address
    // while the loop can call them.
    _loop.Hooks().WaitForBackgroundWork = [this] { _worker.WaitIdle(); };
    _loop.Hooks().UpdateTweens = [this] { _tweens.Update(); };
    _physics.AttachTo(_loop);
    _sendAnalyticsAtQuit = _loop.GetScheduler().OnQuit([this] { _analytics.SendEvents(); });
    // The registry gets the addresses of _sprites and _services while they are not ready yet;
    // StartGame fills both in place, so the addresses stay right.
    RegisterSessionComponents(_components, _physics, _tweens, &_sprites, &_routes, &_services);
    log.Info("Heapfield " + app.Version + ", seed " + std::to_string(options.Seed) +
             (_dataFolder.empty() ? std::string(", no data folder") : ", data in " + _dataFolder.string()) +
             (_scratch ? std::string(" (scratch: the player's data folder is left alone)") : std::string()));
}

// The size is set first, so that the input is handled against the screen of this frame.
void GameSession::ProcessInput(glm::vec2 screenSize) {
    _uiRoot->SetScreenSize(screenSize);
    _uiRoot->ProcessInput(_input);
}

CheckedContent GameSession::ReadContent(const std::filesystem::path& contentFolder) const {
    return ReadCheckedContent(*Engine::OpenPlatformContent(contentFolder), _components);
}

// Goes from content to assets to services to game, since each step uses the one before. An
// exception from reading the content or from the range check below leaves before a member has been
// changed.
void GameSession::StartGame(const std::filesystem::path& contentFolder, const std::string& appVersion) {
    Engine::ILog& log = _loop.GetScheduler().Log();
    std::shared_ptr<const Engine::IContentFiles> files = Engine::OpenPlatformContent(contentFolder);
    CheckedContent checked = ReadRememberedContent(*files, _components, _dataFolder, appVersion, log);
    for (const auto& line : checked.Warnings) _loop.GetScheduler().Log().Warning(line);
    const std::size_t chainLength = checked.Content.LevelDataChain.size();
    // Start levels count from 1: with a chain of 5 levels, 5 is accepted and 6 is refused.
    if (_startLevel && static_cast<std::size_t>(*_startLevel) > chainLength) {
        throw StartLevelOutOfRange("--level " + std::to_string(*_startLevel) + ": the chain has " +
                                   std::to_string(chainLength) + " levels");
    }
    _content = std::make_unique<Tidewren::ContentProvider>(std::move(checked.Content));
    _audio->Load(SoundBankOf(_content->Sounds, contentFolder));
    _clickSound = PlayClickSounds(_routes, *_audio);
    _uiRoot = &Engine::CreateUiRoot(*_scene);
    Engine::AssetDecoders decoders;
    Engine::RegisterStandardDecoders(decoders);
    Engine::RegisterImageDecoder(decoders);
    Engine::RegisterObjectTemplateDecoder(decoders, _components);
    // The loader takes over the files and decoders, so the content must have been read and the
    // decoders registered by now.
    _assets = std::make_unique<Engine::FileAssetLoader>(_loop.GetScheduler(), std::move(files), std::move(decoders),
                                                        _loop.GetScheduler().Log());
    _sprites.LoadThrough(*_assets, _loop.GetScheduler().Log());
    _instantiator = std::make_unique<Engine::TemplateInstantiator>(*_scene, _components, &_physics);
    // Assigned only once the loader, instantiator and UI root exist, because it holds plain
    // pointers to them. The session keeps the objects, and both components added below reach them
    // through this one member.
    _services = Tidewren::Tools::EngineServices{.Log = &_loop.GetScheduler().Log(),
                                                .Assets = _assets.get(),
                                                .Instantiator = _instantiator.get(),
                                                .Tweens = &_tweens,
                                                .Scheduler = &_loop.GetScheduler(),
                                                .Haptics = &_switchedHaptics,
                                                .Random = &_random,
                                                .UiRoot = _uiRoot,
                                                .Analytics = &_analytics,
                                                .SecondAnalytics = &_secondAnalytics,
                                                .AdSdk = &_adSdk,
                                                .Audio = _audio.get()};
    auto& entry = _scene->CreateObject("EntryPoint");
    entry.AddComponent<Tidewren::AnalyticsServiceInitializer>(
        Tidewren::AnalyticsServiceInitializer::Ctx{.Services = &_services});
    _appVersion = appVersion;
    // A start at level 3 gives index 2 and a count of 2, as if the two levels before it had been
    // played.
    if (_startLevel) _startAt = Tidewren::ChainStart{.LevelIndex = *_startLevel - 1, .LevelCount = *_startLevel - 1};
    _entryPoint = &entry.AddComponent<Tidewren::EntryPoint>(GameCtx(_startAt));
    // Touches held when the game was left are released on return, as their ends may never have
    // arrived. Sound comes back only if the player's switch is on.
    _releaseInputOnReturn = _loop.GetScheduler().OnPause([this](bool paused) {
        if (!paused) _uiRoot->ReleaseAll();
        _paused = paused;
        _audio->SetEnabled(_soundOn && !_paused);
    });
    FollowSwitches();
}

// Works out where the running game stands, then replaces its content and restarts the entry point
// there. Game() must not be null here, and the reference taken from it is not to be used after the
// restart. At index 4 with a count of 7 and a level running, the new start is index 4 and count 6,
// and the rebuilt level brings the count back to 7.
void GameSession::RestartLevel(CheckedContent checked) {
    const Tidewren::GameEntity& game = *Game();
    // A game still reading its save has not reached its start yet. The
    // running level has counted itself; the rebuilt one counts itself again.
    const std::int32_t countBefore = game.LevelCount() - (game.CurrentLevel() != nullptr ? 1 : 0);
    const Tidewren::ChainStart at =
        game.IsBuilt() ? Tidewren::ChainStart{.LevelIndex = game.LevelIndex(), .LevelCount = std::max(countBefore, 0)}
                       : _startAt.value_or(Tidewren::ChainStart{.LevelIndex = 0, .LevelCount = 0});
    // Kept for the case that another restart comes before this game is built: it then begins at
    // the same place, not at the first level.
    _startAt = at;
    for (const auto& line : checked.Warnings) _loop.GetScheduler().Log().Warning(line);
    // The running game was given a plain pointer to this content and lives until the Restart
    // below, so the content is set aside, not destroyed. What an earlier restart had set aside is
    // freed here.
    _retiredContent = std::move(_content);
    _content = std::make_unique<Tidewren::ContentProvider>(std::move(checked.Content));
    _loop.GetScheduler().Log().Info("level " + std::to_string(at.LevelIndex + 1) +
                                    " begun again from the changed content");
    // GameCtx reads _content, so it may only be called after the new content is in place.
    _entryPoint->Restart(GameCtx(at));
    // The switches live in the game's settings store, which goes with it.
    FollowSwitches();
}

// Gathers what the entry point needs, for the first start and for restarts alike. The content,
// worker and services are passed as pointers into this session, which must outlive the game.
Tidewren::GameEntity::Ctx GameSession::GameCtx(std::optional<Tidewren::ChainStart> startAt) {
    return Tidewren::GameEntity::Ctx{.Content = _content.get(),
                                     .Worker = &_worker,
                                     .DataFolder = _dataFolder,
                                     .AppVersion = _appVersion,
                                     .StartAt = startAt,
                                     .Services = &_services};
}

// Called after the start and after each restart, since a new game has new settings. Assigning the
// members replaces the subscriptions made to the game before; without a game they are left as they
// are.
void GameSession::FollowSwitches() {
    Tidewren::GameEntity* game = Game();
    if (game == nullptr) return;
    _hapticsSwitch = game->InstallSettings().HapticsOn().Subscribe([this](bool on) { _switchedHaptics.SetOn(on); });
    _soundSwitch = game->InstallSettings().SoundOn().Subscribe([this](bool on) { OnSoundSwitch(on); });
}

// Remembers the switch even during a pause: turned on while paused, the sound stays off until the
// pause handler sees the return.
void GameSession::OnSoundSwitch(bool on) {
    _soundOn = on;
    _audio->SetEnabled(_soundOn && !_paused);
}

}  // namespace Heapfield
