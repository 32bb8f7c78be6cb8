/*
 * Connects a ContentWatch to a running GameSession. The watch is given functions that stamp and
 * check the folder, and a callback that restarts the level with content that passed. A handler run
 * every frame logs the outcome of new checks, reports when the restarted level is built, and then
 * lets the watch look again. An overlay draws the current faults from the same watch.
 */
#include "app/ContentReload.h"

#include "app/ContentFaultPanel.h"
#include "app/ContentFolderStamp.h"
#include "app/GameSession.h"
#include "app/SessionComponents.h"
#include "engine/assets/ContentFiles.h"
#include "engine/core/CaptureLog.h"

namespace Heapfield {

// Builds a registry from local engine parts only, so a check on the worker shares no scheduler,
// physics or tweens with the running game. The parts are declared before what is built on them and
// so outlive it.
CheckedContent CheckContentOnItsOwn(const std::filesystem::path& contentFolder) {
    Engine::CaptureLog log;
    Engine::Scheduler scheduler(log);
    Engine::Random random(1);
    Engine::TweenRunner tweens(scheduler, random);
    Engine::PhysicsWorld physics(log);
    Engine::ComponentRegistry registry;
    RegisterSessionComponents(registry, physics, tweens);
    return ReadCheckedContent(*Engine::OpenPlatformContent(contentFolder), registry);
}

// The folder's path is copied into both source functions, since they run on the worker and may not
// lean on the caller's argument. The watch stamps the folder during this construction, before the
// first frame handler runs.
ContentReload::ContentReload(GameSession& session, const std::filesystem::path& contentFolder)
    : _session(session),
      _watch(session.Work(),
             ContentWatchSources{.Stamp = [contentFolder] { return StampContentFolder(contentFolder); },
                                 .Check = [contentFolder] { return CheckContentOnItsOwn(contentFolder); }},
             [this](CheckedContent checked) {
                 _session.RestartLevel(std::move(checked));
                 _rebuilding = true;
             }) {
    Engine::Scheduler& scheduler = session.Loop().GetScheduler();
    _everyFrame = scheduler.EveryFrame([this, &scheduler] {
        // The count changes once for each check that came back, so its faults are logged once and
        // not at every frame.
        if (_watch.ChecksDone() != _checksSeen) {
            _checksSeen = _watch.ChecksDone();
            for (const auto& line : _watch.Faults()) scheduler.Log().Warning(line);
            if (!_watch.Faults().empty()) {
                scheduler.Log().Warning("the changed content is refused; the level plays on as it was");
            }
        }
        const Tidewren::LevelEntity* level = _session.Game() ? _session.Game()->CurrentLevel() : nullptr;
        // The restarted level may take several frames to be built, and there may be no current
        // level meanwhile; the flag makes the message come once.
        if (_rebuilding && level != nullptr && level->IsBuilt()) {
            _rebuilding = false;
            scheduler.Log().Info("level " + std::to_string(_session.Game()->LevelIndex() + 1) +
                                 " built again from the changed content");
        }
        _watch.Update(scheduler.Time().RealTime);
    });
    session.SetOverlay([this](Engine::DrawList2D& out) {
        DrawContentFaultPanel(out, _watch.Faults(), _session.Ui().Scale(), _session.Ui().CanvasSize());
    });
    scheduler.Log().Info("watching " + contentFolder.string() + " for changes");
}

}  // namespace Heapfield

namespace Heapfield {

// The overlay holds a pointer to this object, so it is taken from the session before the watch it
// reads is destroyed.
ContentReload::~ContentReload() {
    _session.SetOverlay(nullptr);
}

}  // namespace Heapfield
