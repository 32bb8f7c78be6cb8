#include "level/player/ReceivedAmountPopups.h"

#include <string>

#include "engine/render/Opacity.h"
#include "engine/render/WorldLabel.h"
#include "engine/scene/SceneObject.h"

namespace Tidewren {

void ReceivedAmountPopups::SetTemplate(ResourceType type, std::shared_ptr<const Engine::ObjectTemplate> popup) {
    if (popup) _templates[type] = std::move(popup);
}

bool ReceivedAmountPopups::Show(const ReceivedResourcesInfo& received, const glm::vec3& playerPosition) {
    const auto found = _templates.find(received.ResourceType);
    if (found == _templates.end()) return false;
    Engine::SceneObject& popup = _instantiator.Instantiate(*found->second);
    const glm::vec3 start = playerPosition + glm::vec3(0.0f, StartHeight, 0.0f);
    popup.SetPosition(start);
    const glm::vec3 scale = popup.LocalScale();
    popup.SetLocalScale(glm::vec3(0.0f));
    auto* text = popup.GetComponentInChildren<Engine::WorldLabel>(true);
    if (text != nullptr) text->Text = "+" + std::to_string(received.Amount);
    auto* image = popup.GetComponentInChildren<Engine::Opacity>(true);

    auto sequence = _tweens.Sequence();
    sequence.Append(_tweens.LocalMove(popup, popup.LocalPosition() + glm::vec3(0.0f, Rise, 0.0f), RiseSeconds))
        .Join(_tweens.Scale(popup, scale, RiseSeconds));
    if (text != nullptr) {
        sequence.Append(_tweens.Fade(*text, 1.0f, ShowSeconds)).Append(_tweens.Fade(*text, 0.0f, FadeSeconds));
        if (image != nullptr) sequence.Join(_tweens.Fade(*image, 0.0f, FadeSeconds));
    } else {
        sequence.AppendInterval(ShowSeconds);
        if (image != nullptr) sequence.Append(_tweens.Fade(*image, 0.0f, FadeSeconds));
        else sequence.AppendInterval(FadeSeconds);
    }
    sequence.OnComplete([handle = popup.Handle()] {
        if (Engine::SceneObject* object = handle.Get()) object->Destroy();
    });
    return true;
}

}  // namespace Tidewren
