#pragma once
// Named rectangular regions inside one picture, read from an ".atlas" JSON file, and their
// texture coordinates in that picture's texture.
#include "Engine/Core/Base.h"
#include "Engine/Core/FilePath.h"
#include "Engine/Graphics/Texture.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZEL {

// One region of the file. Only the frame rectangle and the rotated flag affect drawing; the
// other values are kept as read.
struct AtlasFrame {
    // "filename"; its file name without directory and extension is the region name.
    FilePath mFile;
    bool mTrimmed = false;
    bool mRotated = false;
    // "frame": in pixels, from the picture's top-left corner.
    int32_t mFrameX = 0;
    int32_t mFrameY = 0;
    int32_t mFrameW = 0;
    int32_t mFrameH = 0;
    // "spriteSourceSize".
    int32_t mSourceX = 0;
    int32_t mSourceY = 0;
    int32_t mSourceW = 0;
    int32_t mSourceH = 0;
    // "sourceSize".
    int32_t mSourceSizeW = 0;
    int32_t mSourceSizeH = 0;
    // "pivot".
    float mPivotX = 0.0f;
    float mPivotY = 0.0f;
};

class TextureAtlas : public IBase {
public:
    ZEL_TYPE(TextureAtlas, IBase)

    TextureAtlas() = default;
    ~TextureAtlas() override;
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Reads the regions and loads the picture named by "meta"."image" beside the file. A file
    // that cannot be opened or parsed is reported and leaves the atlas as it was; bad keys are
    // reported and the rest of the file is still read.
    void LoadFromFile(const char* path);
    // The region's corners in the bottom-up convention of Texture: min lower-left, max upper-right.
    // A rotated region only has its extent swapped. (0, 0) for both when the name is unknown or
    // the picture has no size.
    void GetRegionUV(const std::string& name, ZEVec2& min, ZEVec2& max) const;

    // The atlas file's directory followed by its "meta"."image".
    std::string mImagePath;
    FilePath mPath;
    // Owned, never registered with the resource manager; null until a file has been read.
    Texture* mTexture = nullptr;
    // Every frame of the file, in file order.
    std::vector<std::unique_ptr<AtlasFrame>> mFrames;
    // By region name; of two frames with one name, the later one.
    std::map<std::string, AtlasFrame*> mFramesByName;
    // Changes with every file read into an atlas, and is never the same for two reads of any
    // atlases: what a reader keeps of the regions is current while it holds this atlas with
    // this value.
    uint32_t mVersion = 0;
};

} // namespace ZEL
