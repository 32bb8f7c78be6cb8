#pragma once

#include <memory>
#include <string>

#include "engine/assets/IAssetLoader.h"
#include "engine/async/Task.h"
#include "engine/templates/ObjectTemplate.h"
#include "framework/BaseDisposable.h"

namespace Tidewren {

// A template kept loaded until `owner` is disposed; null for an empty
// reference or a failed load. Starts loading at once, so several can load
// in the same frames.
inline Engine::Task<std::shared_ptr<const Engine::ObjectTemplate>> LoadTemplateAsync(Tools::BaseDisposable& owner,
                                                                                     Engine::IAssetLoader& assets,
                                                                                     std::string reference) {
    if (reference.empty()) co_return nullptr;
    co_return co_await owner.LoadAssetAndTrackAsync<Engine::ObjectTemplate>(assets, std::move(reference));
}

}  // namespace Tidewren
