/*
 * Chooses what an image shows and sizes its rectangle to match when asked to. A sprite given
 * directly is stored, while a named one is looked up in the library at each layout or draw that
 * needs it, so a late arrival is picked up without any notification.
 */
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
    if (_library != nullptr) _library->Request(_spriteName);
}

Sprite UiImage::CurrentSprite() const {
    if (_spriteName.empty() || _library == nullptr) return _sprite;
    const Sprite* found = _library->Find(_spriteName);
    return found ? *found : Sprite{};
}

bool UiImage::SetNativeSize() {
    _nativeSize = true;
    return ApplyNativeSize();
}

bool UiImage::ApplyNativeSize() {
    const Sprite sprite = CurrentSprite();
    if (!sprite.Shows()) return false;
    auto* rect = Object().GetComponent<RectTransform>();
    // The anchors stay; the size delta is what makes the rectangle that big.
    const glm::vec2 parentShare = rect->AnchorMax - rect->AnchorMin;
    // Stretched anchors would add the parent's share to the size, so they collapse to their
    // midpoint: 0.2 and 0.6 both become 0.4.
    if (parentShare != glm::vec2(0.0f)) rect->AnchorMax = rect->AnchorMin = (rect->AnchorMin + rect->AnchorMax) * 0.5f;
    rect->Size = sprite.Size;
    return true;
}

void UiImage::BeforeLayout() {
    // Applied in every pass, which covers sprites that arrive late and undoes sizes set in
    // between.
    if (_nativeSize) ApplyNativeSize();
}

void UiImage::Draw(DrawList2D& out, const UiPlacement& placement) {
    const glm::vec4 color = DrawColor();
    if (color.a <= 0.0f) return;
    // Tests the fields rather than CurrentSprite, which would not tell an image without a sprite
    // from one whose named sprite has yet to arrive.
    if (_spriteName.empty() && !_sprite.Shows()) {
        out.Rect(placement.Screen.Min, placement.Screen.Max, color);
        return;
    }
    const Sprite sprite = CurrentSprite();
    if (sprite.Picture) {
        out.Picture(sprite.Picture, placement.Screen.Min, placement.Screen.Max, color, Rotation);
    } else if (sprite.Texture != 0) {
        out.Image(sprite.Texture, placement.Screen.Min, placement.Screen.Max, color, Rotation);
    } else if (_library != nullptr) {
        _library->ReportMissing(_spriteName);
    }
}

}  // namespace Engine
