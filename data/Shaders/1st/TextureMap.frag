#version 330 core
// A sprite: its texture (or atlas region) times its tint, and for a skeleton times its slot
// colours too. The outline pass draws the sprite's silhouette in the outline colour into both
// outputs; the glow source (output 1) then holds it for the blur passes, and every later normal
// pass covers the glow where it draws, so only the rim around a highlighted object is left to glow.

in vec2 vUV;
in vec4 vShade;
flat in vec4 vTint;
flat in int vOutline;
flat in int vAlphaRender;

uniform sampler2D ts_diffuse;
// The space's picture so far, for the alpha table: such sprites show only over what lies beneath.
uniform sampler2D forAlpha;

layout(location = 0) out vec4 outPicture;
layout(location = 1) out vec4 outGlow;

void main() {
    vec4 texel = texture(ts_diffuse, vUV);
    vec4 colour = vOutline == 1 ? vec4(vTint.rgb, vTint.a * texel.a) : texel * vTint * vShade;
    if (vAlphaRender == 1)
        colour.a *= texelFetch(forAlpha, ivec2(gl_FragCoord.xy), 0).a;
    // Fully transparent texels must not write depth, or they would hide what is drawn later behind them.
    if (colour.a < 0.004)
        discard;
    outPicture = colour;
    outGlow = vOutline == 1 ? colour : vec4(0.0, 0.0, 0.0, colour.a);
}
