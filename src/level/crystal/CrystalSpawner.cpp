/*
 * Launches crystals for the level, preferring a parked one to a new one. InitializeAsync loads the
 * template, SpawnCrystal reuses or creates, and a sweep at the end of each frame drops entities
 * whose object is gone. All of them work on one list, which belongs either to the stock passed in
 * or to the spawner itself. That list must outlive the spawner when it comes from a stock.
 */
#include "level/crystal/CrystalSpawner.h"

#include "content/ContentProvider.h"
#include <string>

#include "engine/scene/SceneObject.h"

namespace Tidewren {

// _crystals is a reference bound once, here; _ownStock is declared before it and so is already
// constructed.
CrystalSpawner::CrystalSpawner(Ctx ctx)
    : _ctx(ctx), _crystals(_ctx.Stock != nullptr ? _ctx.Stock->Crystals() : _ownStock.Crystals()) {
    AddForDisposal(_ctx.Services->Scheduler->EndOfFrame([this] { DisposeFinishedCrystals(); }));
}

Engine::Task<void> CrystalSpawner::InitializeAsync() {
    const std::string& reference = _ctx.Content->CrystalPrefab.Path;
    if (!reference.empty()) {
        _crystalTemplate = co_await LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Services->Assets, reference);
    }
    // An empty path skips the load and ends up here as well. A spawner disposed while the load was
    // under way says nothing.
    if (!_crystalTemplate && !IsDisposed()) {
        _ctx.Services->Log->Error("crystals: their template \"" + reference +
                        "\" could not be loaded; farms will produce no crystals");
    }
}

void CrystalSpawner::SpawnCrystal(Engine::SceneObject& parent, const glm::vec3& localTarget, float height,
                                  float seconds) {
    if (IsDisposed() || parent.IsDestroyed()) return;
    if (!_crystalTemplate) {
        ReportNoTemplate("the crystal template is not loaded");
        return;
    }
    // Relaunch refuses a crystal that is still out or whose effect is showing, so the first one
    // able to go is taken. It keeps its place in the list.
    for (const auto& crystal : _crystals) {
        if (crystal->Relaunch(parent, localTarget, height, static_cast<double>(seconds))) return;
    }
    // If the constructor throws, nothing has been added to the list yet, so no half-made crystal
    // stays in it.
    try {
        _crystals.push_back(std::make_unique<CrystalEntity>(
            CrystalEntity::Ctx{.TargetPosition = localTarget,
                               .Parent = &parent,
                               .CrystalGenerationSpawnPower = height,
                               .CrystalGenerationSpawnDuration = static_cast<double>(seconds),
                               .CrystalTemplate = _crystalTemplate.get(),
                               .Services = _ctx.Services}));
    } catch (const Engine::TemplateInstantiationError& error) {
        ReportNoTemplate(error.what());
    }
}

void CrystalSpawner::ReportNoTemplate(const char* why) {
    // One flag serves both causes, so only the first reason met is logged, however many farms go
    // on spawning.
    if (_reportedNoTemplate) return;
    _reportedNoTemplate = true;
    _ctx.Services->Log->Error(std::string("crystals: none made (") + why + ")");
}

std::size_t CrystalSpawner::LiveCrystals() const {
    std::size_t live = 0;
    for (const auto& crystal : _crystals) {
        if (crystal->IsOut()) ++live;
    }
    return live;
}

std::size_t CrystalSpawner::ReusableCrystals() const {
    std::size_t reusable = 0;
    for (const auto& crystal : _crystals) {
        if (crystal->IsReusable()) ++reusable;
    }
    return reusable;
}

void CrystalSpawner::ListCollectable(std::vector<glm::vec3>& out) const {
    out.clear();
    for (const auto& crystal : _crystals) {
        // IsCollectable implies a live view, so View() needs no null check here.
        if (crystal->IsCollectable()) out.push_back(crystal->View()->Object().Position());
    }
}

// Kept in spawning order. An entity done for goes at the end of the frame,
// after everything that might still hold it this frame.
void CrystalSpawner::DisposeFinishedCrystals() {
    KeepOnly([](CrystalEntity& crystal) { return crystal.View() != nullptr; });
}

void CrystalSpawner::KeepOnly(const std::function<bool(CrystalEntity&)>& keep) {
    // Closes the gaps in one pass. With A and C kept and B dropped, C moves from slot 2 to slot 1,
    // kept ends at 2 and the resize cuts off the emptied tail.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _crystals.size(); ++i) {
        if (keep(*_crystals[i])) {
            if (kept != i) _crystals[kept] = std::move(_crystals[i]);
            ++kept;
            continue;
        }
        // Disposed now, freed later: the entity stops acting at once, while pointers to it stay
        // valid until the frame ends.
        _crystals[i]->Dispose();
        _ctx.Services->Scheduler->DeleteAtEndOfFrame(std::move(_crystals[i]));
    }
    _crystals.resize(kept);
}

// Its own entities stay allocated until the spawner itself is freed; a
// stock's whose objects are gone are freed at the end of the frame, the rest
// wait there for the next level.
void CrystalSpawner::OnDispose() {
    if (_ctx.Stock == nullptr) {
        for (auto& crystal : _crystals) crystal->Dispose();
        return;
    }
    // PutAway does the parking and also picks what stays: it answers false for a crystal whose
    // object is gone, and KeepOnly then drops that one.
    KeepOnly([](CrystalEntity& crystal) { return crystal.PutAway(); });
}

}  // namespace Tidewren
