{
    "PixelShader": "ComposedWindow4.frag",
    "VertexShader": "FullWindow.vert"
}
