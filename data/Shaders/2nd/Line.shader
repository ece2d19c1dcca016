{
    "PixelShader": "Line.frag",
    "VertexShader": "VertexTransform.vert"
}
