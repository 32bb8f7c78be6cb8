#pragma once

#include <string>

#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiGraphic.h"

namespace Engine {

// A sprite stretched over its rectangle, tinted by its colour. Without a
// sprite (none set, or its name not in the library yet) it draws a plain
// rectangle of its colour, so unfinished content still shows where it is.
class UiImage final : public UiGraphic {
public:
    // `library` resolves sprite names; it must outlive the image.
    explicit UiImage(const SpriteLibrary* library = nullptr) : _library(library) {}

    // A sprite given directly; it replaces any name.
    void SetSprite(const Sprite& sprite);
    // A sprite by name from the library, looked up whenever it is needed.
    void SetSprite(std::string name);
    // The sprite shown now (Texture 0 when none).
    Sprite CurrentSprite() const;
    const std::string& SpriteName() const { return _spriteName; }

    // Sizes the rectangle to the sprite's pixels (canvas units); false, and
    // nothing changes, without a sprite.
    bool SetNativeSize();

protected:
    void Draw(DrawList2D& out, const UiPlacement& placement) override;

private:
    const SpriteLibrary* _library;
    Sprite _sprite;
    std::string _spriteName;
};

}  // namespace Engine
