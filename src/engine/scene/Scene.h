#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ILog.h"
#include "engine/loop/Scheduler.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

// Owns the root objects of the game world. Destroyed objects are handed to the
// scheduler and freed at the end of the frame. Services that components use
// (the physics world) must outlive the scene.
class Scene {
public:
    explicit Scene(Scheduler& scheduler);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Destroys every object still in the scene, with its hooks, and frees it.
    ~Scene();

    // A new active object at the origin of `parent` (or of the world).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);

    // Deactivates `object` and its children at once (OnDisable, then
    // OnDestroy, parents before children), ends the subscriptions tied to
    // them, detaches it and frees it at the end of the frame. Idempotent.
    void Destroy(SceneObject& object);

    std::size_t RootCount() const { return _roots.size(); }
    SceneObject& Root(std::size_t index) const { return *_roots.at(index); }
    // A root by name, or an object below it by path ("Level/Zone/Farm").
    SceneObject* Find(std::string_view path) const;
    // Objects created and not yet destroyed.
    std::size_t LiveObjectCount() const { return _liveObjects; }

    Scheduler& GetScheduler() { return _scheduler; }
    ILog& Log() { return _scheduler.Log(); }

private:
    friend class SceneObject;

    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    void Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent);

    Scheduler& _scheduler;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::uint64_t _lastId = 0;
    std::size_t _liveObjects = 0;
    bool _tearingDown = false;
};

}  // namespace Engine
