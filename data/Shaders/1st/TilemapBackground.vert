#version 330 core
// The tile map's background: one quad over the whole grid, its image repeated once per cell.

layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;

uniform mat4 mtxViewProj;
uniform mat4 mtxModel;
uniform mat3 texTransform;
uniform vec4 modulationColor;
uniform vec2 uv_min;
uniform vec2 uv_max;
uniform float repeatX;
uniform float repeatY;
uniform vec2 fbSize;

out vec2 vUV;
flat out vec4 vTint;
flat out vec2 vRegionMin;
flat out vec2 vRegionSize;
flat out vec2 vRepeat;
flat out vec2 vPixelToMask;

void main() {
    gl_Position = mtxViewProj * mtxModel * vec4(aPosition, 0.0, 1.0);
    vUV = (texTransform * vec3(aUV, 1.0)).xy;
    vTint = modulationColor;
    vRegionMin = uv_min;
    vRegionSize = uv_max - uv_min;
    vRepeat = vec2(repeatX, repeatY);
    vPixelToMask = 1.0 / max(fbSize, vec2(1.0));
}
