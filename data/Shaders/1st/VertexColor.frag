#version 330 core
// The mesh in its vertex colours, untextured.

in vec4 vColor;

layout(location = 0) out vec4 outPicture;
layout(location = 1) out vec4 outGlow;

void main() {
    outPicture = vColor;
    // Transparent black with the mesh's coverage: what is drawn over a glow hides it.
    outGlow = vec4(0.0, 0.0, 0.0, vColor.a);
}
