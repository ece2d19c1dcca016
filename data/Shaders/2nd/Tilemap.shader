{
    "PixelShader": "TilemapBackground.frag",
    "VertexShader": "TilemapBackground.vert"
}
