/*
 * Keeps a sprite name in at most one of three states: ready, loading or known missing. A request
 * starts a load, and its completion moves the name to ready or missing; a sprite added by hand
 * ends either of the other states. Looking a name up does not start a load.
 */
#include "engine/ui/SpriteLibrary.h"

#include <exception>

#include "engine/assets/IAssetLoader.h"
#include "engine/core/ILog.h"

namespace Engine {

void SpriteLibrary::LoadThrough(IAssetLoader& assets, ILog& log) {
    _assets = &assets;
    _log = &log;
}

void SpriteLibrary::Add(std::string name, Sprite sprite) {
    // Should the dropped load still complete, Complete finds no entry under the name and leaves
    // the added sprite alone.
    if (const auto it = _loading.find(name); it != _loading.end()) _loading.erase(it);
    if (const auto it = _missing.find(name); it != _missing.end()) _missing.erase(it);
    _sprites[std::move(name)] = std::move(sprite);
}

const Sprite* SpriteLibrary::Find(std::string_view name) const {
    const auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

void SpriteLibrary::Request(const std::string& name) {
    if (_assets == nullptr || name.empty() || _sprites.contains(name) || _loading.contains(name) ||
        _missing.contains(name)) {
        return;
    }
    AssetHandle handle;
    try {
        handle = _assets->Load<Image>(name);
    } catch (const std::exception& error) {
        // Remembered as missing, so that later requests return early instead of trying and warning
        // again.
        _missing.insert(name);
        if (_log != nullptr) _log->Warning("sprite \"" + name + "\" cannot be loaded: " + error.what());
        return;
    }
    handle.OnCompleted([this, name] { Complete(name); });
    _loading.emplace(name, std::move(handle));
}

void SpriteLibrary::Complete(const std::string& name) {
    const auto it = _loading.find(name);
    if (it == _loading.end()) return;
    if (std::shared_ptr<const Image> picture = it->second.Get<Image>()) {
        const glm::vec2 size(static_cast<float>(picture->Width), static_cast<float>(picture->Height));
        _sprites[name] = Sprite{.Texture = 0, .Size = size, .Picture = std::move(picture)};
    } else {
        // No warning here; the entry also keeps ReportMissing quiet about this name.
        _missing.insert(name);
    }
    // The loader is done with the handle: it moved this callback out first.
    _loading.erase(it);
}

void SpriteLibrary::ReportMissing(std::string_view name) {
    if (name.empty() || _sprites.contains(name) || _loading.contains(name)) return;
    // The insertion fails for a name already in the set, which is what limits the warning to one
    // per name.
    if (!_missing.emplace(name).second) return;
    if (_log != nullptr) _log->Warning("sprite \"" + std::string(name) + "\": no such picture");
}

}  // namespace Engine
