{
    "PixelShader": "SingleSpaceWindow.frag",
    "VertexShader": "FullWindow.vert"
}
