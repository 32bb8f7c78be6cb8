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
#include "level/crystal/CrystalPM.h"
#include "level/crystal/CrystalView.h"

namespace Tidewren {

// One crystal, made at once from the already loaded crystal template under
// Parent: it jumps to TargetPosition (in Parent's space) and lies there
// until it is picked up. Picked up, it waits, parked, until its effect is
// back (IsReusable), and can then be launched again under another parent
// without being made anew. Disposing it removes whatever is left of it; the
// pick-up effect, once shown, ends at its own time.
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

    // Null once its object is gone (its parent destroyed while it lay
    // there): such a crystal is done for.
    CrystalView* View() const { return _view.Get(); }
    // Jumping or lying, not picked up.
    bool IsOut() const;
    // Lying on the ground, waiting for the player.
    bool IsCollectable() const;
    // Picked up and its effect back: Relaunch may use it.
    bool IsReusable() const;
    // Launches it as new under `parent`, as the Ctx did the first time.
    // False, and nothing launched, when it is not reusable or its tree can
    // no longer be put back as made.
    bool Relaunch(Engine::SceneObject& parent, const glm::vec3& targetPosition, float power, double seconds);
    // Ends its launch for good, as a pick-up would but with no effect, no
    // pulse and nothing credited: jumping or lying, it is parked, not
    // collectable, and reusable; one picked up already is left to bring its
    // effect back. False when it is done for (disposed, or its object gone).
    bool PutAway();

protected:
    void OnDispose() override;

private:
    void CreateView();
    void CreatePM();

    Ctx _ctx;
    Tools::ReactiveTrigger* _onPickedUp;
    Engine::ReactiveProperty<bool>* _interactivity;
    CrystalPM* _pm = nullptr;
    Tools::PlacedView<CrystalView> _view;
};

}  // namespace Tidewren
