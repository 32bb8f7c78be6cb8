#include "level/player/ResourceFlights.h"

#include "engine/scene/SceneObject.h"

namespace Tidewren {

void ResourceFlights::SetTemplate(ResourceType type, std::shared_ptr<const Engine::ObjectTemplate> token) {
    if (token) _templates[type] = std::move(token);
}

bool ResourceFlights::Play(ResourceType type, const glm::vec3& from, const glm::vec3& to, double seconds,
                           Engine::Ease ease, std::function<void()> landed) {
    const auto found = _templates.find(type);
    if (found == _templates.end()) return false;
    Engine::SceneObject& token = _instantiator.Instantiate(*found->second);
    token.SetPosition(from);
    token.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _tweens.LocalJump(token, to, JumpHeight, 1, seconds)
        .SetEase(ease)
        .OnComplete([handle = token.Handle(), landed = std::move(landed)] {
            if (Engine::SceneObject* object = handle.Get()) object->Destroy();
            if (landed) landed();
        });
    return true;
}

}  // namespace Tidewren
