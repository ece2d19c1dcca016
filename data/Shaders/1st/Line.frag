#version 330 core
// Debug lines in their vertex colour; they leave the glow source alone.

in vec4 vColor;

layout(location = 0) out vec4 outPicture;
layout(location = 1) out vec4 outGlow;

void main() {
    outPicture = vColor;
    outGlow = vec4(0.0);
}
