#pragma once

#include <glm/vec3.hpp>

#include "framework/EngineServices.h"
#include "framework/PlacedView.h"
#include "engine/haptics/IHaptics.h"
#include "engine/loop/Scheduler.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/tween/TweenRunner.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveTrigger.h"
#include "level/crystal/CrystalView.h"

namespace Tidewren {

// One crystal, made at once from the already loaded crystal template under
// Parent: it jumps to TargetPosition (in Parent's space) and lies there
// until it is picked up. Disposing it removes whatever is left of it; the
// pick-up effect, once shown, is no longer part of it.
class CrystalEntity final : public Tools::BaseDisposable {
public:
    struct Ctx {
        glm::vec3 TargetPosition;
        Engine::SceneObject* Parent;
        float CrystalGenerationSpawnPower;
        double CrystalGenerationSpawnDuration;
        const Engine::ObjectTemplate* CrystalTemplate;
        const Tools::EngineServices* Services;
    };

    // Throws Engine::TemplateInstantiationError when the template cannot be
    // made into objects; nothing is left behind then.
    explicit CrystalEntity(Ctx ctx);

    // Null once the crystal was picked up or its parent destroyed.
    CrystalView* View() const { return _view.Get(); }
    // Lying on the ground, waiting for the player.
    bool IsCollectable() const;

protected:
    void OnDispose() override;

private:
    void CreateView();
    void CreatePM();

    Ctx _ctx;
    Tools::ReactiveTrigger* _onPickedUp;
    Engine::ReactiveProperty<bool>* _interactivity;
    Tools::PlacedView<CrystalView> _view;
};

}  // namespace Tidewren
