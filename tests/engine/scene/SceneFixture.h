/*
 * Gives scene tests a world tied to the scheduler of the loop fixture, and a component that
 * reports its hooks as text. Tests add the recorder to objects and compare the collected lines.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "support/LoopFixture.h"

namespace Testing {

// Writes its lifecycle into a trace as "Name:Hook", and whether it is still
// in memory into `alive`.
class LifecycleRecorder : public Engine::Component {
public:
    LifecycleRecorder(std::vector<std::string>& trace, std::string name, bool* alive = nullptr)
        : _trace(trace), _name(std::move(name)), _alive(alive) {
        if (_alive != nullptr) *_alive = true;
    }
    ~LifecycleRecorder() override {
        if (_alive != nullptr) *_alive = false;
    }

protected:
    void OnAdded() override { _trace.push_back(_name + ":added"); }
    void OnEnable() override { _trace.push_back(_name + ":enable"); }
    void OnDisable() override { _trace.push_back(_name + ":disable"); }
    void OnDestroy() override { _trace.push_back(_name + ":destroy"); }

private:
    // Held by reference, so the list must outlive the component, whose last line may come while
    // the scene is being destroyed.
    std::vector<std::string>& _trace;
    std::string _name;
    bool* _alive;
};

class SceneFixture : public LoopFixture {
protected:
    // Built after the base fixture and destroyed before it, so the scheduler is there for the
    // whole life of the scene.
    Engine::Scene World{Scheduler};
};

}  // namespace Testing
