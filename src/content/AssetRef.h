#pragma once

#include <string>

namespace Tidewren {

// A path relative to content/ naming a template or a picture
// ("templates/zones/meadow.json"). Empty when nothing is assigned. Catalog
// fields say whether the game loads the asset on demand and releases it, or
// keeps it for the whole run; the path is the same either way.
struct AssetRef {
    std::string Path;

    bool IsSet() const { return !Path.empty(); }
    bool operator==(const AssetRef&) const = default;
};

// A reference to a picture (PNG) rather than a template.
struct SpriteRef : AssetRef {};

}  // namespace Tidewren
