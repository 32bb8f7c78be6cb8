#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// Registers the drawing components templates may declare:
//
//   { "type": "WorldLabel", "parameters": {
//       "text": "+1", "pixelHeight": 36, "color": "#FFFFFF", "offset": [0, 0, 0], "alpha": 1 } }
//   { "type": "Opacity", "parameters": { "alpha": 1 } }
//
// Every parameter is optional (defaults shown). A WorldLabel floats its text
// over the object, facing the screen; Opacity draws the object's own mesh
// see-through. Both are fade targets (alpha in [0, 1]).
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace Engine
