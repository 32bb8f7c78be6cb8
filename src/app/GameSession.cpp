#include "app/GameSession.h"

#include "analytics/AnalyticsServiceInitializer.h"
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

// A session that only checks content touches no folder: it has no data folder.
std::filesystem::path DataFolderOf(const LaunchOptions& options) {
    return options.CheckContent ? std::filesystem::path() : Engine::PrepareDataFolder(options.DataDir);
}

}  // namespace

GameSession::GameSession(const LaunchOptions& options, const Engine::AppInfo& app, Engine::ILog& log,
                         std::unique_ptr<Engine::IHaptics> haptics, std::unique_ptr<Engine::IAudio> audio)
    : _dataFolder(DataFolderOf(options)),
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
      _audio(audio ? std::move(audio) : std::make_unique<Engine::SilentAudio>()),
      _scene(std::make_unique<Engine::Scene>(_loop.GetScheduler())) {
    _loop.Hooks().WaitForBackgroundWork = [this] { _worker.WaitIdle(); };
    _loop.Hooks().UpdateTweens = [this] { _tweens.Update(); };
    _physics.AttachTo(_loop);
    _sendAnalyticsAtQuit = _loop.GetScheduler().OnQuit([this] { _analytics.SendEvents(); });
    RegisterSessionComponents(_components, _physics, _tweens, &_sprites, &_routes, &_services);
    log.Info("Heapfield " + app.Version + ", seed " + std::to_string(options.Seed) +
             (_dataFolder.empty() ? std::string(", no data folder") : ", data in " + _dataFolder.string()));
}

void GameSession::ProcessInput(glm::vec2 screenSize) {
    _uiRoot->SetScreenSize(screenSize);
    _uiRoot->ProcessInput(_input);
}

CheckedContent GameSession::ReadContent(const std::filesystem::path& contentFolder) const {
    return ReadCheckedContent(contentFolder, _components);
}

void GameSession::StartGame(const std::filesystem::path& contentFolder, const std::string& appVersion) {
    Engine::ILog& log = _loop.GetScheduler().Log();
    CheckedContent checked = ReadRememberedContent(contentFolder, _components, _dataFolder, appVersion, log);
    for (const auto& line : checked.Warnings) _loop.GetScheduler().Log().Warning(line);
    _content = std::move(checked.Content);
    _audio->Load(SoundBankOf(_content.Sounds, contentFolder));
    _clickSound = PlayClickSounds(_routes, *_audio);
    _uiRoot = &Engine::CreateUiRoot(*_scene);
    Engine::AssetDecoders decoders;
    Engine::RegisterStandardDecoders(decoders);
    Engine::RegisterImageDecoder(decoders);
    Engine::RegisterObjectTemplateDecoder(decoders, _components);
    _assets = std::make_unique<Engine::FileAssetLoader>(_loop.GetScheduler(), contentFolder, std::move(decoders),
                                                        _loop.GetScheduler().Log());
    _sprites.LoadThrough(*_assets, _loop.GetScheduler().Log());
    _instantiator = std::make_unique<Engine::TemplateInstantiator>(*_scene, _components, &_physics);
    _services = Tidewren::Tools::EngineServices{.Log = &_loop.GetScheduler().Log(),
                                                .Assets = _assets.get(),
                                                .Instantiator = _instantiator.get(),
                                                .Tweens = &_tweens,
                                                .Scheduler = &_loop.GetScheduler(),
                                                .Haptics = _haptics.get(),
                                                .Random = &_random,
                                                .UiRoot = _uiRoot,
                                                .Analytics = &_analytics,
                                                .SecondAnalytics = &_secondAnalytics,
                                                .AdSdk = &_adSdk,
                                                .Audio = _audio.get()};
    auto& entry = _scene->CreateObject("EntryPoint");
    entry.AddComponent<Tidewren::AnalyticsServiceInitializer>(
        Tidewren::AnalyticsServiceInitializer::Ctx{.Services = &_services});
    _entryPoint = &entry.AddComponent<Tidewren::EntryPoint>(Tidewren::GameEntity::Ctx{.Content = &_content,
                                                                                      .Worker = &_worker,
                                                                                      .DataFolder = _dataFolder,
                                                                                      .AppVersion = appVersion,
                                                                                      .Services = &_services});
}

}  // namespace Heapfield
