#version 330 core
// A frame of one composed space drawn straight into the window with blending off. It gives the
// pixels of the two passes it stands for, in the 8-bit steps of their blending: the space's
// picture times the general colour over the cleared (transparent) compose target, and that
// target times the general colour over the black window.

in vec2 vUV;
flat in vec4 vModColor;

uniform sampler2D picture;

layout(location = 0) out vec4 outPicture;

ivec4 To8Bits(vec4 v) {
    return ivec4(floor(clamp(v, 0.0, 1.0) * 255.0 + 0.5));
}

// a * b / 255 as the blending of an 8-bit target works it out.
ivec4 Times(ivec4 a, ivec4 b) {
    ivec4 ab = a * b;
    return (ab + (ab >> 8) + 128) >> 8;
}

void main() {
    // Over transparent black the target's own terms add nothing.
    ivec4 space = To8Bits(texture(picture, vUV) * vModColor);
    ivec4 composed = Times(space, space.aaaa);
    // Over opaque black only the alpha gains a term: the window's 1 times 1 - alpha.
    ivec4 drawn = To8Bits(vec4(composed) / 255.0 * vModColor);
    ivec4 shown = Times(drawn, drawn.aaaa);
    shown.a = min(shown.a + Times(ivec4(255), ivec4(255 - drawn.a)).a, 255);
    outPicture = vec4(shown) / 255.0;
}
