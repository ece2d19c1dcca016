{
    "PixelShader": "ComposedWindow3.frag",
    "VertexShader": "FullWindow.vert"
}
