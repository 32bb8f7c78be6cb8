#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace Engine {

enum class AssetStatus { Pending, Succeeded, Failed };

// The shared state of one load, written by a loader on the main thread.
struct AssetLoadOperation {
    AssetLoadOperation(std::string reference, std::type_index type)
        : Reference(std::move(reference)), Type(type) {}

    std::string Reference;
    std::type_index Type;
    AssetStatus Status = AssetStatus::Pending;
    std::shared_ptr<const void> Asset;  // of Type, set on success
    std::string Error;                  // why it failed
    // Run once by the loader when the load completes, in a later frame than
    // the one that started it (never inside Load).
    std::function<void()> OnCompleted;
    // Set by the loader: gives the load back. Called exactly once, by the
    // handle (an operation released while pending is dropped on completion).
    std::function<void()> Release;
    bool Released = false;
};

// The caller's side of one load. Move-only; destroying it releases the load
// if nobody did. Release happens exactly once, however often it is asked for.
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<AssetLoadOperation> operation) : _operation(std::move(operation)) {}
    AssetHandle(AssetHandle&& other) noexcept = default;
    AssetHandle& operator=(AssetHandle&& other) noexcept {
        if (this != &other) {
            Release();
            _operation = std::move(other._operation);
        }
        return *this;
    }
    AssetHandle(const AssetHandle&) = delete;
    AssetHandle& operator=(const AssetHandle&) = delete;
    ~AssetHandle() { Release(); }

    bool IsValid() const { return _operation != nullptr; }
    bool IsDone() const { return _operation && _operation->Status != AssetStatus::Pending; }
    bool Succeeded() const { return _operation && _operation->Status == AssetStatus::Succeeded; }
    bool IsReleased() const { return !_operation || _operation->Released; }
    const std::string& Error() const { return _operation->Error; }
    const std::string& Reference() const { return _operation->Reference; }

    // The loaded asset, or null if the load has not succeeded, was released,
    // or holds another type.
    template <class T>
    std::shared_ptr<const T> Get() const {
        if (!Succeeded() || _operation->Released || _operation->Type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<const T>(_operation->Asset);
    }

    // Runs `callback` when the load completes (see AssetLoadOperation).
    void OnCompleted(std::function<void()> callback) { _operation->OnCompleted = std::move(callback); }

    void Release() noexcept {
        if (!_operation || _operation->Released) return;
        _operation->Released = true;
        _operation->OnCompleted = nullptr;
        if (auto release = std::move(_operation->Release)) {
            _operation->Release = nullptr;
            try {
                release();
            } catch (...) {
                // A loader that fails to give a load back must not break the owner's disposal.
            }
        }
    }

private:
    std::shared_ptr<AssetLoadOperation> _operation;
};

}  // namespace Engine
