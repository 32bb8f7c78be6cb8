/*
 * Registers the decoder that parses template bytes into a shared, immutable ObjectTemplate; the
 * lambda keeps the registry by reference and uses it at each decode.
 */
#include "engine/templates/ObjectTemplateDecoder.h"

#include "engine/templates/ObjectTemplateJson.h"

namespace Engine {

void RegisterObjectTemplateDecoder(AssetDecoders& decoders, const ComponentRegistry& registry) {
    decoders.Register<ObjectTemplate>([&registry](std::string_view bytes, const std::string& reference) {
        return std::make_shared<const ObjectTemplate>(ParseObjectTemplate(bytes, reference, registry));
    });
}

}  // namespace Engine
