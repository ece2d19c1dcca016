{
    "PixelShader": "ComposedWindow1.frag",
    "VertexShader": "FullWindow.vert"
}
