#version 330 core
// One direction of a separable Gaussian blur of the glow source. Its colours are already
// weighted by their coverage, so the result is written opaque: each pass replaces its target
// under the ordinary alpha blend instead of fading into it.

in vec2 vUV;
flat in int vHorizontal;

// The passes bind their source on the active unit without setting a sampler, so it reads unit 0.
uniform sampler2D source;

layout(location = 0) out vec4 outPicture;
layout(location = 1) out vec4 outGlow;

const float kWeights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);

void main() {
    vec2 texel = 1.0 / vec2(textureSize(source, 0));
    vec2 stride = vHorizontal == 1 ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    vec3 sum = texture(source, vUV).rgb * kWeights[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(source, vUV + stride * float(i)).rgb * kWeights[i];
        sum += texture(source, vUV - stride * float(i)).rgb * kWeights[i];
    }
    outPicture = vec4(sum, 1.0);
    outGlow = vec4(sum, 1.0);
}
