/*
 * Counts operations from Start until their release and moves each one from Pending to its final
 * status, after which its continuation runs.
 */
#include "engine/assets/LoadTracker.h"

namespace Engine {

std::shared_ptr<AssetLoadOperation> LoadTracker::Start(std::string reference, std::type_index type) {
    auto operation = std::make_shared<AssetLoadOperation>(std::move(reference), type);
    ++_state->Live;
    // Shares the state rather than pointing at the tracker, so a handle may be released after the
    // loader is destroyed.
    operation->Release = [state = _state] { --state->Live; };
    return operation;
}

void LoadTracker::Complete(AssetLoadOperation& operation, std::shared_ptr<const void> asset, std::string error,
                           ILog& log) {
    if (operation.Status != AssetStatus::Pending) return;
    if (asset) {
        operation.Status = AssetStatus::Succeeded;
        // A load released meanwhile still gets its status, but not the asset.
        if (!operation.Released) operation.Asset = std::move(asset);
    } else {
        operation.Status = AssetStatus::Failed;
        operation.Error = std::move(error);
        log.Warning("asset \"" + operation.Reference + "\" failed to load: " + operation.Error);
    }
    if (operation.Released) return;
    // Moved out first, so the operation no longer holds the function while it runs.
    if (auto continuation = std::move(operation.OnCompleted)) {
        operation.OnCompleted = nullptr;
        continuation();
    }
}

}  // namespace Engine
