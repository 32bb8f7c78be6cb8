/*
 * Supplies the decoders for plain text and JSON, which turn a file's bytes into shared immutable
 * assets.
 */
#include "engine/assets/StandardDecoders.h"

#include "engine/core/JsonText.h"

namespace Engine {

void RegisterStandardDecoders(AssetDecoders& decoders) {
    decoders.Register<TextAsset>([](std::string_view bytes, const std::string&) {
        // Copies the bytes, because the view belongs to the caller and the asset outlives the
        // decode call.
        return std::make_shared<const TextAsset>(TextAsset{std::string(bytes)});
    });
    decoders.Register<JsonAsset>([](std::string_view bytes, const std::string& reference) {
        try {
            return std::make_shared<const JsonAsset>(JsonAsset{ParseJsonText<nlohmann::ordered_json>(bytes)});
        } catch (const nlohmann::json::parse_error& error) {
            throw AssetDecodeError(reference + ": invalid JSON: " + error.what());
        } catch (const JsonNumberRangeError& error) {
            // An error without a field name concerns the document's root value, so the message
            // reads "reference: (top level): reason".
            throw AssetDecodeError(reference + ": " + (error.Field().empty() ? "(top level)" : error.Field()) + ": " +
                                   error.what());
        }
    });
}

}  // namespace Engine
