#version 330 core
// The background image repeated once per cell and shown only where the cell mask was drawn.
// The repeat counts are cells per texture-coordinate unit of the region, so (uv - min) * repeat
// counts cells for a whole texture and for an atlas region alike.

in vec2 vUV;
flat in vec4 vTint;
flat in vec2 vRegionMin;
flat in vec2 vRegionSize;
flat in vec2 vRepeat;
flat in vec2 vPixelToMask;

uniform sampler2D ts_diffuse;
uniform sampler2D current_buffer;

layout(location = 0) out vec4 outPicture;
layout(location = 1) out vec4 outGlow;

void main() {
    vec2 cells = (vUV - vRegionMin) * vRepeat;
    vec4 colour = texture(ts_diffuse, vRegionMin + fract(cells) * vRegionSize) * vTint;
    colour.a *= texture(current_buffer, gl_FragCoord.xy * vPixelToMask).a;
    if (colour.a < 0.004)
        discard;
    outPicture = colour;
    outGlow = vec4(0.0, 0.0, 0.0, colour.a);
}
