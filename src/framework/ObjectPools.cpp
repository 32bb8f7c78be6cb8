/*
 * Creates a pool on the first request for a reference and returns that same pool afterwards,
 * ignoring the template passed then.
 */
#include "framework/ObjectPools.h"

namespace Tidewren::Tools {

ObjectPool& ObjectPools::For(const std::string& reference, std::shared_ptr<const Engine::ObjectTemplate> objectTemplate) {
    const auto found = _pools.find(reference);
    if (found != _pools.end()) return *found->second;
    auto pool = std::make_unique<ObjectPool>(_instantiator, _tweens, std::move(objectTemplate));
    return *_pools.emplace(reference, std::move(pool)).first->second;
}

}  // namespace Tidewren::Tools
