#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/SpriteLibrary.h"

namespace Engine {

class InputRoutes;

// Registers the UI components, so that UI templates (content/ui/, the object
// template format) can build screens; see docs/ui.md for every parameter:
//
//   "RectTransform"     anchor | anchorMin + anchorMax, pivot, size
//   "Panel"             color, radius
//   "Label"             text, fontSize, color, align
//   "Image"             sprite, color, nativeSize
//   "Button"            interactable
//   "InputBlocker"      (none)
//   "FloatingJoystick"  range, deadZone, axes, baseSize, knobSize, baseColor, knobColor, keys
//   "FollowWorld"       offset
//
// Images look sprite names up in `sprites` and have it load them; it must
// outlive the registry's products (may be null: images naming a sprite then
// draw nothing, images without one their colour).
// Joysticks and buttons are made with `routes` (see InputRoutes), which must
// outlive them too (may be null: they then stand alone).
void RegisterUiComponents(ComponentRegistry& registry, SpriteLibrary* sprites = nullptr,
                          InputRoutes* routes = nullptr);

}  // namespace Engine
