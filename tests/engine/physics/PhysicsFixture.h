#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "support/LoopFixture.h"

namespace Testing {

// Writes every trigger callback of its object into a trace as
// "Self enter Other", "Self stay Other", "Self exit Other" (or "exit (destroyed)").
// It listens for stays unless told not to (until Listen).
class ContactRecorder : public Engine::Component {
public:
    explicit ContactRecorder(std::vector<std::string>& trace, bool listensForStay = true) : _trace(trace) {
        if (listensForStay) ListenForTriggerStay();
    }
    void Listen() { ListenForTriggerStay(); }

protected:
    void OnTriggerEnter(Engine::SceneObject& other) override { _trace.push_back(Object().Name() + " enter " + other.Name()); }
    void OnTriggerStay(Engine::SceneObject& other) override { _trace.push_back(Object().Name() + " stay " + other.Name()); }
    void OnTriggerExit(const Engine::ObjectHandle& other) override {
        _trace.push_back(Object().Name() + " exit " + (other ? other->Name() : std::string("(destroyed)")));
    }

private:
    std::vector<std::string>& _trace;
};

// A loop, a physics world attached to it and a scene, destroyed in the
// order they must be (scene, then world, then loop).
class PhysicsFixture : public LoopFixture {
protected:
    PhysicsFixture() { Physics.AttachTo(Loop); }

    static Engine::ColliderDesc Box(glm::vec3 size, bool trigger) {
        Engine::ColliderDesc desc;
        desc.Shape = Engine::ColliderShape::Box;
        desc.Size = size;
        desc.IsTrigger = trigger;
        return desc;
    }
    static Engine::ColliderDesc Sphere(float radius, bool trigger) {
        Engine::ColliderDesc desc;
        desc.Shape = Engine::ColliderShape::Sphere;
        desc.Radius = radius;
        desc.IsTrigger = trigger;
        return desc;
    }

    // An object at `position` with one collider and a recorder.
    Engine::SceneObject& Make(const std::string& name, glm::vec3 position, const Engine::ColliderDesc& desc,
                              Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object = World.CreateObject(name, parent);
        object.SetLocalPosition(position);
        object.AddComponent<Engine::Collider>(Physics, desc);
        object.AddComponent<ContactRecorder>(Trace);
        return object;
    }

    // The trace of one fixed step, cleared first.
    std::vector<std::string> StepTrace() {
        Trace.clear();
        Physics.Step();
        return Trace;
    }

    Engine::PhysicsWorld Physics{Log};
    Engine::Scene World{Scheduler};
};

using Lines = std::vector<std::string>;

}  // namespace Testing
