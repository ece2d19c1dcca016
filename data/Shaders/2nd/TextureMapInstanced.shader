{
    "PixelShader": "TextureMap.frag",
    "VertexShader": "VertexTransformInstanced.vert"
}
