{
    "PixelShader": "VertexColor.frag",
    "VertexShader": "VertexTransform.vert"
}
