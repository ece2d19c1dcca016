#version 330 core
// A whole picture (a space's, or the composed frame) times the general colour, whose alpha is
// the screen fade.

in vec2 vUV;
flat in vec4 vModColor;

// The passes bind their picture on the active unit without setting a sampler, so it reads unit 0.
uniform sampler2D picture;

layout(location = 0) out vec4 outPicture;

void main() {
    outPicture = texture(picture, vUV) * vModColor;
}
