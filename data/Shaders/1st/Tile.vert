#version 330 core
// One unit quad per instance, centred on the instance's world position (attribute 4) and as
// large as a cell of the default size, 2 units: the tiles and the tile map's cell mask.

layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 4) in vec2 aInstance;

uniform mat4 mtxViewProj;
uniform mat3 texTransform;

out vec2 vUV;

const float kCellSize = 2.0;

void main() {
    gl_Position = mtxViewProj * vec4(aInstance + aPosition * kCellSize, 0.0, 1.0);
    vUV = (texTransform * vec3(aUV, 1.0)).xy;
}
