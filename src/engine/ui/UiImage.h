#pragma once

#include <string>

#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiGraphic.h"

namespace Engine {

// A sprite stretched over its rectangle, alpha-blended and multiplied by its
// colour. An image given no sprite at all draws a plain rectangle of its
// colour. An image naming a sprite draws nothing until the sprite is there:
// while it loads, and for good when it cannot be found (the library logs
// that once), so a missing picture never shows as a box.
class UiImage final : public UiGraphic {
public:
    // Radians clockwise on screen by which the sprite is turned about the
    // rectangle's centre (a plain colour rectangle is never turned); the
    // layout, and what takes pointers, keep the unturned rectangle.
    float Rotation = 0.0f;

    // `library` resolves sprite names and loads them; it must outlive the image.
    explicit UiImage(SpriteLibrary* library = nullptr) : _library(library) {}

    // A sprite given directly; it replaces any name.
    void SetSprite(const Sprite& sprite);
    // A sprite by name from the library (which starts loading it), looked
    // up whenever it is needed.
    void SetSprite(std::string name);
    // The sprite shown now (one that does not Show() when none).
    Sprite CurrentSprite() const;
    const std::string& SpriteName() const { return _spriteName; }

    // From now on the rectangle keeps the sprite's pixel size (canvas
    // units), centred where its anchors were: at once when the sprite is
    // there (true), else at the first layout that finds it (false).
    bool SetNativeSize();
    bool KeepsNativeSize() const { return _nativeSize; }

protected:
    void BeforeLayout() override;
    void Draw(DrawList2D& out, const UiPlacement& placement) override;

private:
    bool ApplyNativeSize();

    SpriteLibrary* _library;
    Sprite _sprite;
    std::string _spriteName;
    bool _nativeSize = false;
};

}  // namespace Engine
