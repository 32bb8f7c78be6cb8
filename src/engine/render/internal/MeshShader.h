#pragma once

namespace Engine::Shaders {

// The one shader of the world, written in the subset that GLSL ES 3.00 and
// GLSL 3.30 share; the version line is put in front when the context is known.
inline constexpr const char* MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec2 vLocal;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 m = mat3(model);
    // Rotation and scale without shear: the inverse transpose is m with each
    // axis divided by its squared length.
    vec3 inverseScale2 = vec3(1.0 / dot(m[0], m[0]), 1.0 / dot(m[1], m[1]), 1.0 / dot(m[2], m[2]));
    vNormal = m * (aNormal * inverseScale2);
    vColor = aColor;
    vLocal = aPosition.xz;
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* MeshFragment = R"(
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
in vec2 vLocal;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform float uUnlit;
// 1 for blob shadows: the unit disc fades from its middle to its rim.
uniform float uShadow;
out vec4 fragColor;
void main() {
    if (uShadow > 0.5) {
        float r = length(vLocal) * 2.0;
        fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.35, 1.0, r)));
        return;
    }
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 lit = vColor.rgb * (vec3(uAmbient) + (1.0 - uAmbient) * diffuse * uLightColor);
    fragColor = vec4(mix(lit, vColor.rgb, uUnlit), vColor.a);
}
)";

}  // namespace Engine::Shaders
