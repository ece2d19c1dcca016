{
    "PixelShader": "TextureMap.frag",
    "VertexShader": "TilemapBackgroundObject.vert"
}
