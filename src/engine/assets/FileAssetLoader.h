#pragma once

#include <filesystem>
#include <memory>

#include "engine/assets/AssetDecoders.h"
#include "engine/assets/ContentFiles.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/assets/LoadTracker.h"
#include "engine/loop/Scheduler.h"

namespace Engine {

// Loads assets from the game's content files (a folder, or an app's packed
// assets). The file is read and decoded on the main thread in phase 4 of a
// later frame (content files are small); a missing or unreadable file, or
// content its decoder refuses, is a failed load with the reason in the
// handle and the log.
class FileAssetLoader final : public IAssetLoader {
public:
    FileAssetLoader(Scheduler& scheduler, std::shared_ptr<const IContentFiles> files, AssetDecoders decoders,
                    ILog& log);
    // The files of a content folder.
    FileAssetLoader(Scheduler& scheduler, std::filesystem::path contentRoot, AssetDecoders decoders, ILog& log);

    AssetHandle LoadAs(std::string reference, std::type_index type) override;

    std::size_t LiveHandles() const { return _tracker.LiveHandles(); }

private:
    Scheduler& _scheduler;
    std::shared_ptr<const IContentFiles> _files;
    std::shared_ptr<const AssetDecoders> _decoders;
    LoadTracker _tracker;
};

}  // namespace Engine
