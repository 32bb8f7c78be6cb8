#pragma once

#include "engine/assets/AssetDecoders.h"

namespace Engine {

// Registers Engine::Image (engine/render/Image.h): PNG files, decoded to
// RGBA. Content that is not a PNG picture fails with the reference and the
// decoder's reason.
void RegisterImageDecoder(AssetDecoders& decoders);

}  // namespace Engine
