#pragma once

#include <filesystem>

#include "engine/assets/AssetDecoders.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/assets/LoadTracker.h"
#include "engine/loop/Scheduler.h"

namespace Engine {

// Loads assets from the files of the content folder. The file is read and
// decoded on the main thread in phase 4 of a later frame (content files are
// small); a missing or unreadable file, or content its decoder refuses, is a
// failed load with the reason in the handle and the log.
class FileAssetLoader final : public IAssetLoader {
public:
    FileAssetLoader(Scheduler& scheduler, std::filesystem::path contentRoot, AssetDecoders decoders, ILog& log);

    AssetHandle LoadAs(std::string reference, std::type_index type) override;

    std::size_t LiveHandles() const { return _tracker.LiveHandles(); }
    const std::filesystem::path& ContentRoot() const { return _contentRoot; }

private:
    Scheduler& _scheduler;
    std::filesystem::path _contentRoot;
    std::shared_ptr<const AssetDecoders> _decoders;
    LoadTracker _tracker;
};

}  // namespace Engine
