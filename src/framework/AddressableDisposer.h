#pragma once

#include "engine/assets/AssetHandle.h"
#include "engine/core/IDisposable.h"

namespace Tidewren::Tools {

// Keeps one completed asset load until disposed, then releases it (once,
// however often it is disposed).
class AddressableDisposer final : public Engine::IDisposable {
public:
    explicit AddressableDisposer(Engine::AssetHandle handle) : _operationHandle(std::move(handle)) {}
    void Dispose() noexcept override { _operationHandle.Release(); }
    const Engine::AssetHandle& Handle() const { return _operationHandle; }

private:
    Engine::AssetHandle _operationHandle;
};

}  // namespace Tidewren::Tools
