#pragma once

#include <string>
#include <typeindex>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetReference.h"

namespace Engine {

// Loads assets by reference as a type. A reference is a path relative to the
// content folder ("templates/heap.json"). Completion always comes on the main
// thread, in a later frame than the call to Load: the handle then holds the
// status and, on success, the asset. A reference that is not a plain
// relative path inside the content folder (absolute, climbing out with "..",
// or a link pointing out) is refused: Load throws AssetReferenceError.
class IAssetLoader {
public:
    virtual ~IAssetLoader() = default;

    template <class T>
    AssetHandle Load(std::string reference) {
        return LoadAs(std::move(reference), std::type_index(typeid(T)));
    }

    virtual AssetHandle LoadAs(std::string reference, std::type_index type) = 0;
};

}  // namespace Engine
