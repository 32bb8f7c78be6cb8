#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace Engine {

// Thrown by a decoder for content it cannot read; the message names the file
// and, where it can, the field ("templates/heap.json: children[2].mesh: ...").
class AssetDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How the file-backed loader turns a file's bytes into an asset of a type.
// Each asset type is registered once, by the engine service that owns it
// (text, JSON, object templates, textures, fonts, the catalog).
class AssetDecoders {
public:
    template <class T>
    using Decoder = std::function<std::shared_ptr<const T>(std::string_view bytes, const std::string& reference)>;

    template <class T>
    void Register(Decoder<T> decoder) {
        _decoders[std::type_index(typeid(T))] = [decoder = std::move(decoder)](std::string_view bytes,
                                                                               const std::string& reference) {
            return std::shared_ptr<const void>(decoder(bytes, reference));
        };
    }

    bool Knows(std::type_index type) const { return _decoders.contains(type); }

    // Throws AssetDecodeError for an unknown type or unreadable content.
    std::shared_ptr<const void> Decode(std::type_index type, std::string_view bytes,
                                       const std::string& reference) const {
        auto it = _decoders.find(type);
        if (it == _decoders.end()) throw AssetDecodeError(reference + ": no decoder for this asset type");
        return it->second(bytes, reference);
    }

private:
    std::unordered_map<std::type_index,
                       std::function<std::shared_ptr<const void>(std::string_view, const std::string&)>>
        _decoders;
};

}  // namespace Engine
