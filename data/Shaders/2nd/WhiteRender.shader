{
    "PixelShader": "WhiteRender.frag",
    "VertexShader": "Tile.vert"
}
