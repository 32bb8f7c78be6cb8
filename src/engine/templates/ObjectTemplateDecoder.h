#pragma once

#include "engine/assets/AssetDecoders.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// Lets loaders load ObjectTemplate assets from template files; bad files fail
// the load with the reference and the field at fault. `registry` must
// outlive `decoders`.
void RegisterObjectTemplateDecoder(AssetDecoders& decoders, const ComponentRegistry& registry);

}  // namespace Engine
