#pragma once

#include <glm/vec3.hpp>

namespace Engine {
class SceneObject;
}

namespace Tidewren {

// Puts the crystals a farm produces into the level. Each crystal appears
// where the crystal template places it under `parent`, jumps once, `height`
// high, to `localTarget` (in `parent`'s space) in `seconds`, and can be
// picked up from its landing on. A crystal lives until it is picked up or
// `parent` is destroyed.
class ICrystalSpawner {
public:
    virtual ~ICrystalSpawner() = default;
    virtual void SpawnCrystal(Engine::SceneObject& parent, const glm::vec3& localTarget, float height,
                              float seconds) = 0;
};

}  // namespace Tidewren
