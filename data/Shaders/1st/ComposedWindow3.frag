#version 330 core
// A frame of three composed spaces at full light drawn straight into the window with blending off.
// It gives the pixels of the passes it stands for, in the 8-bit steps of their blending:
// each space's picture over the compose target (cleared to transparent black), in order, then
// that target over the black window. At full light the general colour leaves every 8-bit value
// as it is, so it takes no part.

in vec2 vUV;

uniform sampler2D picture0;
uniform sampler2D picture1;
uniform sampler2D picture2;

layout(location = 0) out vec4 outPicture;

// The pictures are the window's size and the pass samples them nearest, so the lookup at the
// pixel's centre finds the pixel's own texel, the one a composition reads. The software renderer
// looks up an 8-bit picture for less than it fetches a texel by its index.
ivec4 Texel(sampler2D picture) {
    return ivec4(texture(picture, vUV) * 255.0 + 0.5);
}

// a * b / 255 as the blending of an 8-bit target works it out.
ivec4 Times(ivec4 a, ivec4 b) {
    ivec4 ab = a * b;
    return (ab + (ab >> 8) + 128) >> 8;
}

// The source over the target with the source's alpha, both terms rounded apart, alpha included.
// The sum never passes 255: Times(255, a) is a, and Times grows with each factor.
ivec4 Over(ivec4 source, ivec4 target) {
    return Times(source, source.aaaa) + Times(target, ivec4(255) - source.aaaa);
}

void main() {
    ivec4 composed = Times(Texel(picture0), Texel(picture0).aaaa);
    composed = Over(Texel(picture1), composed);
    composed = Over(Texel(picture2), composed);
    // Over opaque black only the alpha gains a term, Times(255, 255 - alpha).
    ivec4 shown = Times(composed, composed.aaaa);
    shown.a += 255 - composed.a;
    outPicture = vec4(shown) / 255.0;
}
