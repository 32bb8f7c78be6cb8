#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// Registers the camera components for object templates:
//
//   { "type": "Camera", "parameters": { "fieldOfView": 50, "near": 0.3, "far": 300 } }
//   { "type": "FollowCamera", "parameters": {
//       "offset": [0, 9, -8],              or "distance": 12, "angle": [pitch, yaw]
//       "lookOffset": [0, 1, 0],
//       "damping": 0.25, "lookDamping": 0.1 } }
//
// Every parameter is optional (the defaults shown; fieldOfView in degrees,
// vertical; near and far positive with near < far). "angle" (degrees: pitch
// down, yaw from +z) with "distance" places the camera on that bearing from
// its target, instead of an explicit "offset". damping values are seconds,
// at least 0. A FollowCamera adds a Camera of the default lens to its
// object when none was listed before it.
void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace Engine
