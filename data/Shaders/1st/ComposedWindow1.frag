#version 330 core
// A frame of one composed space at full light drawn straight into the window with blending off.
// It gives the pixels of the passes it stands for, in the 8-bit steps of their blending:
// the space's picture over the compose target (cleared to transparent black), then that target
// over the black window. At full light the general colour leaves every 8-bit value as it is, so
// it takes no part.

in vec2 vUV;

uniform sampler2D picture0;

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

void main() {
    ivec4 composed = Times(Texel(picture0), Texel(picture0).aaaa);
    // Over opaque black only the alpha gains a term, Times(255, 255 - alpha).
    ivec4 shown = Times(composed, composed.aaaa);
    shown.a += 255 - composed.a;
    outPicture = vec4(shown) / 255.0;
}
