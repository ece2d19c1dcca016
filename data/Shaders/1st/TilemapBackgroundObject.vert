#version 330 core
// A tile-map background sprite: placed like any sprite, but flattened onto the background plane
// (zPlace, the deepest background depth so far), so the tiles and every other object stay in
// front of it and only the tile map's own background (one unit deeper) lies behind.

layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;

uniform mat4 mtxViewProj;
uniform mat4 mtxModel;
uniform mat3 texTransform;
uniform vec4 modulationColor;
uniform vec4 mOutline;
uniform vec4 mGeneralModCol;
uniform int blur;
uniform float zPlace;

out vec2 vUV;
out vec4 vColor;
flat out vec4 vTint;
flat out int vOutline;
flat out int vAlphaRender;

void main() {
    vec4 world = mtxModel * vec4(aPosition, 0.0, 1.0);
    world.z = zPlace;
    gl_Position = mtxViewProj * world;
    vUV = (texTransform * vec3(aUV, 1.0)).xy;
    vColor = aColor;
    vOutline = blur;
    vec4 tint = blur == 1 ? mOutline : modulationColor;
    vTint = vec4(tint.rgb * mGeneralModCol.rgb, tint.a);
    vAlphaRender = 0;
}
