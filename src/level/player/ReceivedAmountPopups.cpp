/*
 * Shows a pop-up by taking an object from its type's pool, setting its text, having the placer
 * choose a start, and running one tween sequence that ends by giving the object back. _pools is
 * what lookups go through, whoever owns the pool; _ownPools only keeps alive those made here. The
 * sequence has to last exactly Lifetime, since the placer counts a spot as taken for that long.
 */
#include "level/player/ReceivedAmountPopups.h"

#include <string>

#include "engine/camera/SceneCamera.h"
#include "engine/render/Opacity.h"
#include "engine/render/WorldLabel.h"
#include "engine/scene/SceneObject.h"

namespace Tidewren {

// Beside the player a pop-up may start as low as the player's feet.
ReceivedAmountPopups::ReceivedAmountPopups(Engine::TemplateInstantiator& instantiator, Engine::TweenRunner& tweens,
                                           const Engine::Scheduler& clock, const Engine::UiRoot* screen)
    : _instantiator(instantiator),
      _tweens(tweens),
      _clock(clock),
      _screen(screen),
      _placer({.RiseSeconds = RiseSeconds, .Lifetime = Lifetime, .Rise = Rise, .Ease = Engine::DefaultEase},
              StartHeight) {}

void ReceivedAmountPopups::SetTemplate(ResourceType type, std::shared_ptr<const Engine::ObjectTemplate> popup) {
    if (!popup) return;
    auto& own = _ownPools[type];
    // Replacing an own pool destroys the earlier one, so the pointer in _pools must be set again
    // right after.
    own = std::make_unique<Tools::ObjectPool>(_instantiator, &_tweens, std::move(popup));
    _pools[type] = own.get();
}

void ReceivedAmountPopups::SetPool(ResourceType type, Tools::ObjectPool& pool) {
    _ownPools.erase(type);
    _pools[type] = &pool;
}

std::size_t ReceivedAmountPopups::Made(ResourceType type) const {
    const auto found = _pools.find(type);
    return found == _pools.end() ? 0 : found->second->Made();
}

bool ReceivedAmountPopups::Show(const ReceivedResourcesInfo& received, const glm::vec3& playerPosition) {
    const auto found = _pools.find(received.ResourceType);
    if (found == _pools.end()) return false;
    Tools::ObjectPool& pool = *found->second;
    Engine::SceneObject& popup = pool.Take();
    auto* text = popup.GetComponentInChildren<Engine::WorldLabel>(true);
    if (text != nullptr) {
        text->Text = "+";
        text->Text += std::to_string(received.Amount);
    }
    const glm::vec3 base = playerPosition + glm::vec3(0.0f, StartHeight, 0.0f);
    // The placer expects the pop-up at `base`, at full size and with its text set, so the text
    // comes before this and the shrinking to zero only after placing.
    popup.SetPosition(base);
    if (_screen != nullptr) {
        const glm::vec2 screen = _screen->ScreenSize();
        const Engine::CameraView view = Engine::SceneCameraView(popup.GetScene(), screen);
        popup.SetPosition(_placer.Place(popup, text, base, view, screen, _clock.Time().TimeSeconds()));
    }
    // The full size is read before it is zeroed, as it is the target of the scale tween.
    const glm::vec3 scale = popup.LocalScale();
    popup.SetLocalScale(glm::vec3(0.0f));
    auto* image = popup.GetComponentInChildren<Engine::Opacity>(true);

    auto sequence = _tweens.Sequence();
    // The target is taken from the position after placing, so the rise is the same from whichever
    // spot was chosen. Move and scale run together from 0 to 0.25 s, the text shows until 0.6 s,
    // and the fade ends at 1.1 s.
    sequence.Append(_tweens.LocalMove(popup, popup.LocalPosition() + glm::vec3(0.0f, Rise, 0.0f), RiseSeconds))
        .Join(_tweens.Scale(popup, scale, RiseSeconds));
    if (text != nullptr) {
        sequence.Append(_tweens.Fade(*text, 1.0f, ShowSeconds)).Append(_tweens.Fade(*text, 0.0f, FadeSeconds));
        if (image != nullptr) sequence.Join(_tweens.Fade(*image, 0.0f, FadeSeconds));
    } else {
        // Without a label, plain intervals stand in for the text's tweens, so the total is still
        // 1.1 s.
        sequence.AppendInterval(ShowSeconds);
        if (image != nullptr) sequence.Append(_tweens.Fade(*image, 0.0f, FadeSeconds));
        else sequence.AppendInterval(FadeSeconds);
    }
    // The pool's objects, and so their tweens, go with the pool: while this
    // runs, both are there.
    sequence.OnComplete([&pool, object = &popup] { pool.Return(*object); });
    return true;
}

}  // namespace Tidewren
