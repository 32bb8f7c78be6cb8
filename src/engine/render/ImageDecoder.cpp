/*
 * Registers a PNG decoder that hands out shared, immutable pictures and reports both an
 * undecodable and an empty one as AssetDecodeError.
 */
#include "engine/render/ImageDecoder.h"

#include <stdexcept>

#include "engine/render/Image.h"

namespace Engine {

void RegisterImageDecoder(AssetDecoders& decoders) {
    decoders.Register<Image>([](std::string_view bytes, const std::string& reference) {
        try {
            Image image = DecodePng(bytes, reference);
            if (image.Width <= 0 || image.Height <= 0) throw AssetDecodeError(reference + ": the picture is empty");
            return std::make_shared<const Image>(std::move(image));
        } catch (const AssetDecodeError&) {
            // Already names the reference, so it goes on unchanged.
            throw;
        } catch (const std::runtime_error& error) {
            throw AssetDecodeError(error.what());
        }
    });
}

}  // namespace Engine
