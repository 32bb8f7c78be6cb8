#pragma once

#include <string>
#include <vector>

#include "content/AssetRef.h"
#include "content/ContentProvider.h"

namespace Tidewren {

enum class AssetKind { Template, Picture };

// One asset reference of the catalog and where it stands.
struct AssetUse {
    // The content file that names it ("catalog.json", "levels/level1.json").
    std::string File;
    // Its field there ("Farms.CowFarm", "zones[2].prefabRef").
    std::string Field;
    const AssetRef* Ref = nullptr;
    AssetKind Kind = AssetKind::Template;
};

// Every asset reference of the catalog and its levels, in file order; the
// pointers are into `content`.
std::vector<AssetUse> ListAssetUses(const ContentProvider& content);

}  // namespace Tidewren
