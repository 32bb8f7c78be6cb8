/*
 * Turns a reference into a pending handle at once and leaves the reading and decoding to a job
 * posted to the scheduler. The job shares the operation with the returned handle and ends in
 * LoadTracker::Complete, passing either an asset or the text of what went wrong.
 */
#include "engine/assets/FileAssetLoader.h"

#include <limits>

namespace Engine {

FileAssetLoader::FileAssetLoader(Scheduler& scheduler, std::shared_ptr<const IContentFiles> files,
                                 AssetDecoders decoders, ILog& log)
    : _scheduler(scheduler),
      _files(std::move(files)),
      _decoders(std::make_shared<const AssetDecoders>(std::move(decoders))),
      _tracker(log) {}

FileAssetLoader::FileAssetLoader(Scheduler& scheduler, std::filesystem::path contentRoot, AssetDecoders decoders,
                                 ILog& log)
    : FileAssetLoader(scheduler, OpenContentFolder(std::move(contentRoot)), std::move(decoders), log) {}

AssetHandle FileAssetLoader::LoadAs(std::string reference, std::type_index type) {
    // Throws before Start, so a refused reference is never counted as a live handle.
    _files->Check(reference);
    auto operation = _tracker.Start(std::move(reference), type);
    ILog* log = &_tracker.Log();
    // Captures shared files and decoders instead of `this`, so the job can run after the loader is
    // gone; the log is a plain pointer and must outlive it.
    _scheduler.Post([operation, files = _files, decoders = _decoders, log] {
        if (operation->Released) return;
        std::shared_ptr<const void> asset;
        std::string error;
        try {
            const auto bytes = files->Read(operation->Reference, std::numeric_limits<std::uintmax_t>::max());
            if (!bytes) {
                error = "cannot open " + files->WhereIs(operation->Reference);
            } else {
                asset = decoders->Decode(operation->Type, *bytes, operation->Reference);
                // Complete takes a null asset as failure, so it needs a reason here.
                if (!asset) error = "the decoder produced nothing";
            }
        } catch (const std::exception& readError) {
            error = readError.what();
        }
        LoadTracker::Complete(*operation, std::move(asset), std::move(error), *log);
    });
    return AssetHandle(std::move(operation));
}

}  // namespace Engine
