#include "engine/assets/FileAssetLoader.h"

#include <fstream>
#include <sstream>

#include "engine/assets/AssetReference.h"

namespace Engine {

FileAssetLoader::FileAssetLoader(Scheduler& scheduler, std::filesystem::path contentRoot, AssetDecoders decoders,
                                 ILog& log)
    : _scheduler(scheduler),
      _contentRoot(std::move(contentRoot)),
      _decoders(std::make_shared<const AssetDecoders>(std::move(decoders))),
      _tracker(log) {}

AssetHandle FileAssetLoader::LoadAs(std::string reference, std::type_index type) {
    const std::filesystem::path path = ResolveAssetPath(_contentRoot, reference);
    auto operation = _tracker.Start(std::move(reference), type);
    ILog* log = &_tracker.Log();
    _scheduler.Post([operation, path, decoders = _decoders, log] {
        if (operation->Released) return;
        std::shared_ptr<const void> asset;
        std::string error;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot open " + path.string();
        } else {
            std::ostringstream bytes;
            bytes << in.rdbuf();
            try {
                asset = decoders->Decode(operation->Type, bytes.str(), operation->Reference);
            } catch (const std::exception& decodeError) {
                error = decodeError.what();
            }
            if (!asset && error.empty()) error = "the decoder produced nothing";
        }
        LoadTracker::Complete(*operation, std::move(asset), std::move(error), *log);
    });
    return AssetHandle(std::move(operation));
}

}  // namespace Engine
