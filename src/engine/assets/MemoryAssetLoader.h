#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetDecoders.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/assets/LoadTracker.h"
#include "engine/loop/Scheduler.h"

namespace Engine {

// A loader over assets held in memory, for tests and tools: loads complete in
// a later frame like the file loader's, after an optional delay of game time;
// failures can be injected and live handles counted.
class MemoryAssetLoader final : public IAssetLoader {
public:
    explicit MemoryAssetLoader(Scheduler& scheduler, ILog& log, AssetDecoders decoders = {});

    // An asset loadable as exactly T.
    template <class T>
    void Add(const std::string& reference, std::shared_ptr<const T> asset) {
        _entries[reference] = Entry{std::type_index(typeid(T)), std::move(asset), {}, {}, false};
    }
    // File content, decoded as whatever type a load asks for.
    void AddFile(const std::string& reference, std::string bytes);
    // Loads of `reference` complete as failed with `error`.
    void Fail(const std::string& reference, std::string error);
    // Load of `reference` throws (an error of the loader itself).
    void ThrowOnLoad(const std::string& reference);
    // Completion waits this much game time (0: the next drain of phase 4).
    void SetDelay(double seconds) { _delaySeconds = seconds; }

    AssetHandle LoadAs(std::string reference, std::type_index type) override;

    std::size_t LiveHandles() const { return _tracker.LiveHandles(); }
    std::size_t LoadCount() const { return _loadCount; }

private:
    struct Entry {
        std::type_index Type = std::type_index(typeid(void));
        std::shared_ptr<const void> Asset;
        std::string Bytes;
        std::string Failure;
        bool Throws = false;
    };
    struct Outcome {
        std::shared_ptr<const void> Asset;
        std::string Error;
    };
    Outcome Resolve(const std::string& reference, std::type_index type) const;

    Scheduler& _scheduler;
    AssetDecoders _decoders;
    LoadTracker _tracker;
    std::map<std::string, Entry> _entries;
    std::map<std::uint64_t, Subscription> _delayed;
    std::uint64_t _nextDelayed = 0;
    double _delaySeconds = 0;
    std::size_t _loadCount = 0;
};

}  // namespace Engine
