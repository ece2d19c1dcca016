{
    "PixelShader": "ComposedWindow.frag",
    "VertexShader": "FullWindow.vert"
}
