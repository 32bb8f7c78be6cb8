#pragma once

#include <glm/vec3.hpp>

#include "engine/random/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/tween/IAlphaTarget.h"
#include "engine/tween/TweenRunner.h"
#include "support/LoopFixture.h"

namespace Testing {

// Stands in for the text and image components: an alpha and nothing else.
class FakeLabel final : public Engine::Component, public Engine::IAlphaTarget {
public:
    explicit FakeLabel(float alpha = 1.0f) : _alpha(alpha) {}
    float Alpha() const override { return _alpha; }
    void SetAlpha(float alpha) override { _alpha = alpha; }

private:
    float _alpha;
};

// A headless loop at 60 fps whose tween phase runs the runner, with a scene
// to put targets in.
class TweenFixture : public LoopFixture {
protected:
    TweenFixture() { Loop.Hooks().UpdateTweens = [this] { Tweens.Update(); }; }

    Engine::SceneObject& Make(const char* name, const glm::vec3& position = glm::vec3(0.0f)) {
        Engine::SceneObject& object = World.CreateObject(name);
        object.SetLocalPosition(position);
        return object;
    }

    Engine::Random Generator{7};
    Engine::Scene World{Scheduler};
    Engine::TweenRunner Tweens{Scheduler, Generator};
};

}  // namespace Testing
