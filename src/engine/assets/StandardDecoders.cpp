#include "engine/assets/StandardDecoders.h"

namespace Engine {

void RegisterStandardDecoders(AssetDecoders& decoders) {
    decoders.Register<TextAsset>([](std::string_view bytes, const std::string&) {
        return std::make_shared<const TextAsset>(TextAsset{std::string(bytes)});
    });
    decoders.Register<JsonAsset>([](std::string_view bytes, const std::string& reference) {
        try {
            return std::make_shared<const JsonAsset>(JsonAsset{nlohmann::ordered_json::parse(bytes)});
        } catch (const nlohmann::json::parse_error& error) {
            throw AssetDecodeError(reference + ": invalid JSON: " + error.what());
        }
    });
}

}  // namespace Engine
