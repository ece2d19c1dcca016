#version 330 core
// The cell mask: opaque white wherever a cell that is not empty lies.

layout(location = 0) out vec4 outPicture;

void main() {
    outPicture = vec4(1.0);
}
