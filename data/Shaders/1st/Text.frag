#version 330 core
// Glyphs from the font's page in the text colour; "filled" draws the glyph boxes solid. The
// outline pass feeds the glow source as the sprites' outline does.

in vec2 vUV;
flat in vec4 vTint;
flat in int vFilled;
flat in int vOutline;

uniform sampler2D colorTexture;

layout(location = 0) out vec4 outPicture;
layout(location = 1) out vec4 outGlow;

void main() {
    vec4 colour = vFilled == 1 ? vTint : texture(colorTexture, vUV) * vTint;
    if (colour.a < 0.004)
        discard;
    outPicture = colour;
    outGlow = vOutline == 1 ? colour : vec4(0.0, 0.0, 0.0, colour.a);
}
