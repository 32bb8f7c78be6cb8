/*
 * Turns the JSON parameters of an object template into camera components. Each registered type
 * gets two callbacks: one reads the parameters and builds the component from them, the other runs
 * the same reader and drops the result. Both therefore refuse the same parameters, by an exception
 * from the shared reader.
 */
#include "engine/camera/CameraComponents.h"

#include "engine/camera/FollowCameraRig.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"

namespace Engine {

namespace {

using Json = nlohmann::ordered_json;

CameraLens ReadLens(const Json& parameters) {
    ParameterReader read(parameters);
    CameraLens lens;
    read.NumberIn("fieldOfView", 1.0f, 179.0f, lens.FieldOfViewDegrees);
    read.PositiveNumber("near", lens.Near);
    read.PositiveNumber("far", lens.Far);
    read.RefuseUnknown();
    // Checked after both are read, so a near given alone is measured against the default far.
    // Equal values are refused too, and the negated form also refuses NaN.
    if (!(lens.Far > lens.Near)) throw ComponentParameterError("far", "expected more than near");
    return lens;
}

FollowCameraSettings ReadFollowCamera(const Json& parameters) {
    ParameterReader read(parameters);
    FollowCameraSettings settings;
    const bool byAngle = read.Has("distance") || read.Has("angle");
    if (byAngle && read.Has("offset")) {
        throw ComponentParameterError("offset", "give either offset or distance and angle");
    }
    if (byAngle && !(read.Has("distance") && read.Has("angle"))) {
        // Names the missing half: with only "distance" given, the error is reported for "angle".
        throw ComponentParameterError(read.Has("distance") ? "angle" : "distance", "distance and angle go together");
    }
    read.Vector3("offset", settings.Offset);
    if (byAngle) {
        float distance = 1.0f;
        glm::vec2 angle(0.0f);
        read.PositiveNumber("distance", distance);
        read.Vector2("angle", angle);
        // The first angle is the pitch and the second the yaw. From here on only the resulting
        // offset is kept, as if it had been given directly.
        settings.Offset = OffsetFromAngle(distance, angle.x, angle.y);
    }
    read.Vector3("lookOffset", settings.LookOffset);
    read.NonNegativeNumber("damping", settings.Damping);
    read.NonNegativeNumber("lookDamping", settings.LookDamping);
    read.RefuseUnknown();
    return settings;
}

}  // namespace

void RegisterCameraComponents(ComponentRegistry& registry) {
    registry.Register(
        "Camera",
        [](SceneObject& object, const Json& parameters) -> Component& {
            return object.AddComponent<Camera>(ReadLens(parameters));
        },
        [](const Json& parameters) { ReadLens(parameters); });
    registry.Register(
        "FollowCamera",
        [](SceneObject& object, const Json& parameters) -> Component& {
            return object.AddComponent<FollowCameraRig>(ReadFollowCamera(parameters));
        },
        [](const Json& parameters) { ReadFollowCamera(parameters); });
}

}  // namespace Engine
