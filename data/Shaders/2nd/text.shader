{
    "PixelShader": "Text.frag",
    "VertexShader": "Text.vert"
}
