{
    "PixelShader": "Instance.frag",
    "VertexShader": "Tile.vert"
}
