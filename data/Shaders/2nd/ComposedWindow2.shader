{
    "PixelShader": "ComposedWindow2.frag",
    "VertexShader": "FullWindow.vert"
}
