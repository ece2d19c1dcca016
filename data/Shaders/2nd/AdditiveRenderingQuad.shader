{
    "PixelShader": "AdditiveRenderingQuad.frag",
    "VertexShader": "FullWindow.vert"
}
