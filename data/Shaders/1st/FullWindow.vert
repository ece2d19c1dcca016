#version 330 core
// The unit quad stretched over the whole target, for the composition and blur passes.

layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;

uniform vec4 modColor;
uniform int horizontal;

out vec2 vUV;
flat out vec4 vModColor;
flat out int vHorizontal;

void main() {
    gl_Position = vec4(aPosition * 2.0, 0.0, 1.0);
    vUV = aUV;
    vModColor = modColor;
    vHorizontal = horizontal;
}
