#version 330 core
// Adds the blurred glow to the composed picture. The pass draws with the ordinary alpha blend,
// so the sum is formed here and written opaque, which makes the blend keep it as it is.

in vec2 vUV;

uniform sampler2D forAdditive;
uniform sampler2D ts_diffuse;

layout(location = 0) out vec4 outPicture;

void main() {
    vec4 picture = texture(ts_diffuse, vUV);
    vec4 glow = texture(forAdditive, vUV);
    outPicture = vec4(picture.rgb + glow.rgb, 1.0);
}
