#version 330 core
// The texture map's vertex stage for a run of sprites drawn by one instanced draw: each instance
// brings the model matrix, texture transform and tint that a single sprite's draw sets as
// uniforms, and the sums are those of VertexTransform.vert for a plain sprite (no outline, not
// see-through, no vertex colours), term for term.

layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aTexTransform;
layout(location = 10) in vec4 aModulation;

uniform mat4 mtxViewProj;
uniform vec4 mGeneralModCol;

out vec2 vUV;
out vec4 vColor;
out vec4 vShade;
flat out vec4 vTint;
flat out int vOutline;
flat out int vAlphaRender;

void main() {
    gl_Position = mtxViewProj * aModel * vec4(aPosition, 0.0, 1.0);
    vUV = (aTexTransform * vec3(aUV, 1.0)).xy;
    vColor = aColor;
    vShade = vec4(1.0);
    vOutline = 0;
    vTint = vec4(aModulation.rgb * mGeneralModCol.rgb, aModulation.a);
    vAlphaRender = 0;
}
