#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/EngineServices.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/async/Task.h"
#include "engine/core/ILog.h"
#include "engine/haptics/IHaptics.h"
#include "engine/loop/Scheduler.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/tween/TweenRunner.h"
#include "framework/BaseDisposable.h"
#include "content/ICrystalSpawner.h"
#include "level/crystal/CrystalEntity.h"
#include "level/crystal/CrystalStock.h"

namespace Tidewren {

struct ContentProvider;

// The level's one maker of crystals. It loads the catalog's crystal template
// once and keeps it for the level; every spawn then makes its crystal in the
// same call. A spawn before the template is there, or after it failed to
// load, makes nothing (said once in the log).
//
// A crystal picked up is used again for a later spawn once its pick-up
// effect is back, rather than made anew; those whose parent was destroyed
// are disposed and freed at the end of their frame. So a long game keeps
// the crystals still lying about and as many more as were picked up within
// one effect's time. With a Stock the crystals are the stock's: disposing
// the spawner puts them away there for the next level's spawner, parked and
// waiting like crystals picked up. Without one they are the spawner's own
// and disposing it removes them.
class CrystalSpawner final : public Tools::BaseDisposable, public ICrystalSpawner {
public:
    struct Ctx {
        const ContentProvider* Content;
        // Null: crystals of this spawner's own, gone with it.
        CrystalStock* Stock;
        const Tools::EngineServices* Services;
    };

    explicit CrystalSpawner(Ctx ctx);

    Engine::Task<void> InitializeAsync();

    void SpawnCrystal(Engine::SceneObject& parent, const glm::vec3& localTarget, float height,
                      float seconds) override;

    // Crystals jumping or lying, not yet picked up.
    std::size_t LiveCrystals() const;
    // Crystals picked up whose effect is back, waiting to be spawned again.
    std::size_t ReusableCrystals() const;
    // Replaces `out` with the world positions of the crystals that can be
    // picked up now (landed), in order of spawning.
    void ListCollectable(std::vector<glm::vec3>& out) const;
    // Entities held: those out, those waiting to be used again, and those
    // done for until the end of their frame.
    std::size_t HeldEntities() const { return _crystals.size(); }

protected:
    void OnDispose() override;

private:
    void ReportNoTemplate(const char* why);
    void DisposeFinishedCrystals();
    // Keeps, in order, the crystals `keep` answers true for; the others are
    // disposed and freed at the end of the frame.
    void KeepOnly(const std::function<bool(CrystalEntity&)>& keep);

    Ctx _ctx;
    std::shared_ptr<const Engine::ObjectTemplate> _crystalTemplate;
    CrystalStock _ownStock;
    std::vector<std::unique_ptr<CrystalEntity>>& _crystals;
    bool _reportedNoTemplate = false;
};

}  // namespace Tidewren
