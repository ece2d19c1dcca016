#pragma once
// Named rectangular regions inside one image, read from an ".atlas" JSON file.
// For now the class holds its file's path and its texture only: reading the regions and the
// image arrives with the atlas loader, and until then every atlas is empty.
#include "Engine/Core/Base.h"
#include "Engine/Core/FilePath.h"
#include "Engine/Graphics/Texture.h"

#include <string>

namespace ZEL {

class TextureAtlas : public IBase {
public:
    ZEL_TYPE(TextureAtlas, IBase)

    ~TextureAtlas() override { delete mTexture; }

    // The atlas file's directory followed by its "meta"."image".
    std::string mImagePath;
    FilePath mPath;
    // Owned; null until a file has been read.
    Texture* mTexture = nullptr;
};

} // namespace ZEL
