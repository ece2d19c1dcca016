{
    "PixelShader": "TextureMap.frag",
    "VertexShader": "VertexTransform.vert"
}
