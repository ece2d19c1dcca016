#version 330 core
// A model vertex placed by the object's matrix and the camera's view-projection; serves the
// debug lines, the vertex-colour program and the renderables' texture map.
// Per-object values (tint, outline, flags) are read here and handed on flat: on the software
// renderer a uniform that changes every draw costs far more when the fragment stage reads it.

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
uniform int AlphaRen;
// Set by skeletons only: their slot colours (and fades) ride on the vertices; sprite models
// carry colours of their own that must not show.
uniform int useVertexColor;

out vec2 vUV;
out vec4 vColor;
out vec4 vShade;
flat out vec4 vTint;
flat out int vOutline;
flat out int vAlphaRender;

void main() {
    gl_Position = mtxViewProj * mtxModel * vec4(aPosition, 0.0, 1.0);
    vUV = (texTransform * vec3(aUV, 1.0)).xy;
    vColor = aColor;
    vShade = useVertexColor == 1 ? aColor : vec4(1.0);
    vOutline = blur;
    vec4 tint = blur == 1 ? mOutline : modulationColor;
    // The general colour's alpha is the screen fade, which the composition of each space
    // applies already; here only its colour acts.
    vTint = vec4(tint.rgb * mGeneralModCol.rgb, tint.a);
    vAlphaRender = AlphaRen;
}
