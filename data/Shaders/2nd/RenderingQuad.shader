{
    "PixelShader": "RenderingQuad.frag",
    "VertexShader": "FullWindow.vert"
}
