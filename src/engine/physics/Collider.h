#pragma once

#include <cstdint>

#include "engine/physics/ColliderDesc.h"
#include "engine/scene/Component.h"

namespace Engine {

class PhysicsWorld;

// A collider of a scene object. It takes part in physics exactly while it is
// live (enabled, its object active in the hierarchy): enabling it, or
// activating its object, enters it into the world; disabling, deactivating or
// destroying takes it out at once. It follows its object's transform.
class Collider : public Component {
public:
    Collider(PhysicsWorld& world, const ColliderDesc& desc);
    ~Collider() override;

    const ColliderDesc& Desc() const { return _desc; }
    bool IsTrigger() const { return _desc.IsTrigger; }
    // Whether it currently takes part in physics.
    bool IsInWorld() const { return _slot >= 0; }
    PhysicsWorld* World() const { return _world; }

protected:
    void OnAdded() override { WatchTransform(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() noexcept override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* _world;
    ColliderDesc _desc;
    std::int32_t _slot = -1;
};

}  // namespace Engine
