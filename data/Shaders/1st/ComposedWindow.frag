#version 330 core
// A frame of up to four composed spaces drawn straight into the window with blending off. It
// gives the pixels of the passes it stands for, in the 8-bit steps of their blending: each space's
// picture times the general colour over the compose target (cleared to transparent black), in
// order, then that target times the general colour over the black window.

in vec2 vUV;
flat in vec4 vModColor;

uniform sampler2D picture0;
uniform sampler2D picture1;
uniform sampler2D picture2;
uniform sampler2D picture3;
uniform int count;

layout(location = 0) out vec4 outPicture;

ivec4 To8Bits(vec4 v) {
    return ivec4(floor(clamp(v, 0.0, 1.0) * 255.0 + 0.5));
}

// a * b / 255 as the blending of an 8-bit target works it out.
ivec4 Times(ivec4 a, ivec4 b) {
    ivec4 ab = a * b;
    return (ab + (ab >> 8) + 128) >> 8;
}

// The source over the target with the source's alpha, both terms rounded apart and the sum
// saturated, alpha included.
ivec4 Over(ivec4 source, ivec4 target) {
    return min(Times(source, source.aaaa) + Times(target, ivec4(255) - source.aaaa), ivec4(255));
}

ivec4 Space(sampler2D picture) {
    return To8Bits(texture(picture, vUV) * vModColor);
}

void main() {
    ivec4 composed = Over(Space(picture0), ivec4(0));
    if (count > 1)
        composed = Over(Space(picture1), composed);
    if (count > 2)
        composed = Over(Space(picture2), composed);
    if (count > 3)
        composed = Over(Space(picture3), composed);
    ivec4 drawn = To8Bits(vec4(composed) / 255.0 * vModColor);
    outPicture = vec4(Over(drawn, ivec4(0, 0, 0, 255))) / 255.0;
}
