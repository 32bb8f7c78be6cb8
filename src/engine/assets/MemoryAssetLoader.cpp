/*
 * Settles the outcome of a load inside LoadAs and defers only its delivery, either as a posted job
 * or through a timer. The entries set up beforehand decide that outcome: an injected throw comes
 * first, then an injected failure, a ready asset, and last the decoding of stored bytes.
 */
#include "engine/assets/MemoryAssetLoader.h"

#include "engine/assets/AssetReference.h"

namespace Engine {

MemoryAssetLoader::MemoryAssetLoader(Scheduler& scheduler, ILog& log, AssetDecoders decoders)
    : _scheduler(scheduler), _decoders(std::move(decoders)), _tracker(log) {}

void MemoryAssetLoader::AddFile(const std::string& reference, std::string bytes) {
    Entry entry;
    entry.Bytes = std::move(bytes);
    // Replaces the whole entry, so an earlier asset, failure or throw for this reference is
    // forgotten.
    _entries[reference] = std::move(entry);
}

void MemoryAssetLoader::Fail(const std::string& reference, std::string error) {
    // Keeps the rest of the entry, creating one if there is none. Resolve looks at the failure
    // first, so it hides an asset or bytes already added.
    _entries[reference].Failure = std::move(error);
}

void MemoryAssetLoader::ThrowOnLoad(const std::string& reference) { _entries[reference].Throws = true; }

MemoryAssetLoader::Outcome MemoryAssetLoader::Resolve(const std::string& reference, std::type_index type) const {
    auto it = _entries.find(reference);
    if (it == _entries.end()) return {nullptr, "no such asset"};
    const Entry& entry = it->second;
    if (!entry.Failure.empty()) return {nullptr, entry.Failure};
    if (entry.Asset) {
        if (entry.Type != type) return {nullptr, "the asset has another type"};
        return {entry.Asset, {}};
    }
    try {
        return {_decoders.Decode(type, entry.Bytes, reference), {}};
    } catch (const std::exception& error) {
        return {nullptr, error.what()};
    }
}

AssetHandle MemoryAssetLoader::LoadAs(std::string reference, std::type_index type) {
    CheckAssetReference(reference);
    // Throws before the load is counted or an operation started, so neither LoadCount nor
    // LiveHandles changes.
    if (auto it = _entries.find(reference); it != _entries.end() && it->second.Throws) {
        throw std::runtime_error("asset loader failure injected for \"" + reference + "\"");
    }
    ++_loadCount;
    auto operation = _tracker.Start(reference, type);
    // Resolved now: changing the entries before completion does not affect this load.
    Outcome outcome = Resolve(reference, type);
    ILog* log = &_tracker.Log();
    auto complete = [operation, outcome = std::move(outcome), log]() mutable {
        LoadTracker::Complete(*operation, std::move(outcome.Asset), std::move(outcome.Error), *log);
    };
    if (_delaySeconds <= 0) {
        _scheduler.Post(std::move(complete));
    } else {
        const std::uint64_t key = _nextDelayed++;
        // The map keeps the timer's subscription until it fires, and the key lets the callback
        // find and erase its own. Unlike a posted completion, this one uses `this`, and the
        // subscription goes with the loader.
        _delayed[key] = _scheduler.After(_delaySeconds, [this, key, complete = std::move(complete)]() mutable {
            // Completion may resume code that destroys this loader: finish
            // with the loader first.
            auto run = std::move(complete);
            _delayed.erase(key);
            run();
        });
    }
    return AssetHandle(std::move(operation));
}

}  // namespace Engine
