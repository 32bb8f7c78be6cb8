/*
 * Holds the GLSL bodies of the 2D canvas, without a version line: the vertex stage places corners,
 * the fragment stage picks one of three looks by vParams.y.
 */
#pragma once

namespace Engine::Shaders {

// Pixels with y down become clip space: for uScreen (800, 600), (0, 0) gives (-1, 1) and (800,
// 600) gives (1, -1).
inline constexpr const char* CanvasVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec2 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vParams = aParams;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// With half size (50, 20) and radius 10, vShape.xy = (50, 0) gives q = (10, -10), d = 0 and half
// coverage.
inline constexpr const char* CanvasFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec2 vParams;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    // One texture fetch serves every kind: a software rasteriser runs each
    // branch for the whole block of pixels it shades, fetches included.
    vec4 texel = texture(uTexture, vUv);
    // Rounded rectangle: signed distance to the edge, one pixel of smoothing.
    float r = vParams.x;
    vec2 q = abs(vShape.xy) - (vShape.zw - vec2(r));
    float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
    vec4 rect = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
    vec4 glyph = vec4(vColor.rgb, vColor.a * texel.a);
    vec4 picture = texel * vColor;
    fragColor = vParams.y < 0.5 ? rect : (vParams.y < 1.5 ? glyph : picture);
}
)";

}  // namespace Engine::Shaders
