#include "engine/ui/UiImage.h"

#include "engine/render/DrawList2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void UiImage::SetSprite(const Sprite& sprite) {
    _sprite = sprite;
    _spriteName.clear();
}

void UiImage::SetSprite(std::string name) {
    _sprite = {};
    _spriteName = std::move(name);
}

Sprite UiImage::CurrentSprite() const {
    if (_spriteName.empty() || _library == nullptr) return _sprite;
    const Sprite* found = _library->Find(_spriteName);
    return found ? *found : Sprite{};
}

bool UiImage::SetNativeSize() {
    const Sprite sprite = CurrentSprite();
    if (sprite.Texture == 0) return false;
    auto* rect = Object().GetComponent<RectTransform>();
    // The anchors stay; the size delta is what makes the rectangle that big.
    const glm::vec2 parentShare = rect->AnchorMax - rect->AnchorMin;
    if (parentShare != glm::vec2(0.0f)) rect->AnchorMax = rect->AnchorMin = (rect->AnchorMin + rect->AnchorMax) * 0.5f;
    rect->Size = sprite.Size;
    return true;
}

void UiImage::Draw(DrawList2D& out, const UiPlacement& placement) {
    const glm::vec4 color = DrawColor();
    if (color.a <= 0.0f) return;
    const Sprite sprite = CurrentSprite();
    if (sprite.Texture == 0) {
        out.Rect(placement.Screen.Min, placement.Screen.Max, color);
    } else {
        out.Image(sprite.Texture, placement.Screen.Min, placement.Screen.Max, color);
    }
}

}  // namespace Engine
