#pragma once

#include "content/AssetRef.h"

namespace Tidewren {

// The composition of block pieces every heap shows, kept for the whole run.
struct HeapsContent {
    AssetRef HeapCompositionPrefab;
};

}  // namespace Tidewren
