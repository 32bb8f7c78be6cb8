#pragma once

namespace Engine::Shaders {

// The shaders of the world, written in the subset that GLSL ES 3.00 and GLSL
// 3.30 share; the version line is put in front when the context is known.
// One vertex shader serves the three fragment shaders below: it hands on the
// instance's colour, the normal, the colour lit by the vertex's normal and
// the point in the unit mesh's own xz plane; each program keeps what its
// fragment shader reads. On a software rasteriser the fragments are most of
// a frame's cost, so a face that is flat is lit once per vertex.
inline constexpr const char* MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uAmbient;
out vec3 vNormal;
out vec4 vColor;
flat out vec4 vLit;
out vec2 vLocal;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 m = mat3(model);
    // Rotation and scale without shear: the inverse transpose is m with each
    // axis divided by its squared length.
    vec3 inverseScale2 = vec3(1.0 / dot(m[0], m[0]), 1.0 / dot(m[1], m[1]), 1.0 / dot(m[2], m[2]));
    vNormal = m * (aNormal * inverseScale2);
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    vLit = vec4(aColor.rgb * (vec3(uAmbient) + (1.0 - uAmbient) * diffuse * uLightColor), aColor.a);
    vColor = aColor;
    vLocal = aPosition.xz;
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

// Curved surfaces (spheres, cylinders, cones, capsules): lit per fragment by
// the normal interpolated across the face, so that they shade smoothly.
inline constexpr const char* MeshFragmentSmooth = R"(
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
// Shared with the vertex shader, so declared at its precision.
uniform highp vec3 uLightDirection;
uniform highp vec3 uLightColor;
uniform highp float uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    fragColor = vec4(vColor.rgb * (vec3(uAmbient) + (1.0 - uAmbient) * diffuse * uLightColor), vColor.a);
}
)";

// Flat faces (boxes, planes, the ground): one normal over the whole face, so
// the colour lit at its vertices is the colour of every fragment.
inline constexpr const char* MeshFragmentFlat = R"(
precision mediump float;
flat in vec4 vLit;
out vec4 fragColor;
void main() {
    fragColor = vLit;
}
)";

// Blob shadows: the unit disc in the instance's colour, fading from its
// middle to its rim.
inline constexpr const char* ShadowFragment = R"(
precision mediump float;
in vec4 vColor;
in vec2 vLocal;
out vec4 fragColor;
void main() {
    float r = length(vLocal) * 2.0;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.35, 1.0, r)));
}
)";

}  // namespace Engine::Shaders
