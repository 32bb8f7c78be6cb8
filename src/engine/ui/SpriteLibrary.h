#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/assets/AssetHandle.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Image.h"

namespace Engine {

class IAssetLoader;
class ILog;

// A picture the UI can show: a texture uploaded beforehand, or a decoded
// picture the renderer uploads when it is first drawn, and its size in
// pixels (an image's "native size").
struct Sprite {
    TextureId Texture = 0;
    glm::vec2 Size{0.0f};
    std::shared_ptr<const Image> Picture = nullptr;

    bool Shows() const { return Texture != 0 || Picture != nullptr; }
    bool operator==(const Sprite&) const = default;
};

// Sprites by the names templates use. A library that loads through an asset
// loader treats a name as a PNG picture's reference in the content folder
// ("images/icons/apple.png") and loads it the first time an image asks for
// it; the sprite is there a frame or more later, like every asset load.
// Images look names up when they are laid out and drawn, so a sprite that
// arrives after a template was instantiated still shows.
//
// A name that cannot be shown (no such picture, a picture that does not
// decode, a reference the loader refuses) is logged once, however many
// images ask for it or however often.
class SpriteLibrary {
public:
    // Names not added by hand are loaded through `assets` (which needs a
    // decoder for Engine::Image, see RegisterImageDecoder) from now on;
    // `log` hears of names that cannot be shown. Both must outlive the library.
    void LoadThrough(IAssetLoader& assets, ILog& log);

    // Replaces a sprite of the same name, and ends a load of it.
    void Add(std::string name, Sprite sprite);
    const Sprite* Find(std::string_view name) const;
    std::size_t Size() const { return _sprites.size(); }

    // Starts loading `name` unless it is here, on its way or known not to
    // exist. Without a loader it does nothing.
    void Request(const std::string& name);
    bool IsLoading(std::string_view name) const { return _loading.contains(name); }
    // An image found nothing to show for `name`: logged the first time for a
    // name that is neither here nor on its way (a load that failed was
    // logged by the loader already).
    void ReportMissing(std::string_view name);

private:
    void Complete(const std::string& name);

    IAssetLoader* _assets = nullptr;
    ILog* _log = nullptr;
    std::map<std::string, Sprite, std::less<>> _sprites;
    std::map<std::string, AssetHandle, std::less<>> _loading;
    std::set<std::string, std::less<>> _missing;
};

}  // namespace Engine
