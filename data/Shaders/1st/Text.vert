#version 330 core
// A text's glyph quads, placed by the text's own matrix.

layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;

uniform mat4 mtxViewProj;
uniform mat4 mtxModel;
uniform mat3 texTransform;
uniform vec4 tintColor;
uniform int filled;
uniform int blur;

out vec2 vUV;
flat out vec4 vTint;
flat out int vFilled;
flat out int vOutline;

void main() {
    gl_Position = mtxViewProj * mtxModel * vec4(aPosition, 0.0, 1.0);
    vUV = (texTransform * vec3(aUV, 1.0)).xy;
    vTint = tintColor;
    vFilled = filled;
    vOutline = blur;
}
