#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "level/swamp/SwampableView.h"

namespace Tidewren {

// A plant: its fruit is the composition; when the burst is over every
// animator of the plant's own template (not of its fruit) plays "Shake"
// once.
class PlantView final : public SwampableView {
public:
    static constexpr Engine::AnimatorParameter Shake{"Shake"};

protected:
    void OnBound() override;
    void OnSwampCompleted() override;

private:
    std::vector<Engine::ComponentHandle<Engine::Animator>> _plantAnimators;
};

// "PlantView" (no parameters).
void RegisterPlantView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren
