#version 330 core
// A tile: its atlas region, untinted.

in vec2 vUV;

uniform sampler2D ts_diffuse;

layout(location = 0) out vec4 outPicture;
layout(location = 1) out vec4 outGlow;

void main() {
    vec4 colour = texture(ts_diffuse, vUV);
    if (colour.a < 0.004)
        discard;
    outPicture = colour;
    outGlow = vec4(0.0, 0.0, 0.0, colour.a);
}
