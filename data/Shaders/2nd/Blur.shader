{
    "PixelShader": "Blur.frag",
    "VertexShader": "FullWindow.vert"
}
