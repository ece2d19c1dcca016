/*
 * Reads an atlas description from JSON into frames, loads the picture it names, and turns a
 * frame's pixel rectangle into texture coordinates. Loading parses the whole text before it
 * replaces version, frames and texture, so a file that fails to parse changes nothing. The frame
 * list owns the frames and the name map points into it, so the two are cleared and filled
 * together. Lookups need the picture's size as well as the frame.
 */
#include "Engine/Graphics/TextureAtlas.h"

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/JsonRead.h"

#include <optional>

namespace ZEL {
namespace {

// Reads one rectangle object of a frame. x and y may be null for an entry that has just a size, as
// "sourceSize" does; w and h are written through unchecked and must not be null.
void ReadRect(const json& entry, const char* key, const std::string& owner, int32_t* x, int32_t* y, int32_t* w,
              int32_t* h) {
    const json* rect = ReadObjectKey(entry, key, owner.c_str());
    if (!rect)
        return;
    const std::string inner = owner + "." + key;
    if (x)
        ReadKey(*rect, "x", *x, inner.c_str());
    if (y)
        ReadKey(*rect, "y", *y, inner.c_str());
    ReadKey(*rect, "w", *w, inner.c_str());
    ReadKey(*rect, "h", *h, inner.c_str());
}

// Every key is required; a bad one is reported and its field keeps its default.
std::unique_ptr<AtlasFrame> ReadFrame(const json& entry, const std::string& owner) {
    auto frame = std::make_unique<AtlasFrame>();
    std::string fileName;
    if (ReadKey(entry, "filename", fileName, owner.c_str()))
        frame->mFile.Parse(fileName.c_str());
    ReadKey(entry, "rotated", frame->mRotated, owner.c_str());
    ReadKey(entry, "trimmed", frame->mTrimmed, owner.c_str());
    ReadRect(entry, "frame", owner, &frame->mFrameX, &frame->mFrameY, &frame->mFrameW, &frame->mFrameH);
    ReadRect(entry, "spriteSourceSize", owner, &frame->mSourceX, &frame->mSourceY, &frame->mSourceW,
             &frame->mSourceH);
    ReadRect(entry, "sourceSize", owner, nullptr, nullptr, &frame->mSourceSizeW, &frame->mSourceSizeH);
    if (const json* pivot = ReadObjectKey(entry, "pivot", owner.c_str())) {
        const std::string inner = owner + ".pivot";
        ReadKey(*pivot, "x", frame->mPivotX, inner.c_str());
        ReadKey(*pivot, "y", frame->mPivotY, inner.c_str());
    }
    return frame;
}

} // namespace

TextureAtlas::~TextureAtlas() {
    delete mTexture;
}

void TextureAtlas::LoadFromFile(const char* path) {
    if (!path)
        return;
    constexpr const char* kKept = "the atlas keeps what it held";
    std::optional<std::string> text = ReadDataFile(path, kKept);
    if (!text)
        return;
    std::string why;
    const std::optional<json> parsed = ParseJson(*text, &why);
    if (!parsed || !parsed->is_object()) {
        DebugPrint("%s: TextureAtlas: not a JSON object%s; %s.\n", path, parsed ? "" : (" (" + why + ")").c_str(), kKept);
        return;
    }
    const json& document = *parsed;
    JsonFileScope scope(path);
    static uint32_t sReads = 0;
    // The counter is shared by all atlases and goes up before use, so the first read gets 1 and 0
    // is left for an atlas that has read nothing. A failed parse returns above and keeps the old
    // number.
    mVersion = ++sReads;
    mFramesByName.clear();
    mFrames.clear();
    mPath = FilePath(path);

    // Without "meta"."image" the atlas still gets a texture, empty, so that binders find a GL name.
    std::string image;
    bool hasImage = false;
    if (const json* meta = ReadObjectKey(document, "meta", "TextureAtlas"))
        hasImage = ReadKey(*meta, "image", image, "TextureAtlas meta");
    // A name that leads out of the atlas's folder is dropped; the atlas then goes on with an empty
    // texture and still reads its regions.
    if (hasImage && !StaysInItsFolder(image)) {
        ReportJsonKey("TextureAtlas meta", "image", ("names \"" + image + "\", outside the atlas's folder; refused").c_str());
        hasImage = false;
        image.clear();
    }
    mImagePath = mPath.mDirectory + image;
    // Each successful parse makes a new Texture object, so a pointer to the former one dangles
    // after a reload.
    delete mTexture;
    mTexture = new Texture();
    mTexture->mName = mImagePath;
    if (hasImage)
        mTexture->LoadFromFile(mImagePath.c_str());

    auto it = document.find("frames");
    if (it == document.end())
        return;
    const json& frames = *it;
    if (!frames.is_object() && !frames.is_array()) {
        ReportJsonKey("TextureAtlas", "frames", "is neither an object nor an array; the atlas has no regions");
        return;
    }
    size_t index = 0;
    for (auto entry = frames.begin(); entry != frames.end(); ++entry, ++index) {
        const std::string owner = frames.is_object() ? "TextureAtlas frames." + entry.key()
                                                     : "TextureAtlas frames[" + std::to_string(index) + "]";
        if (!entry->is_object()) {
            DebugPrint("%s: %s: not an object; the frame is left out.\n", CurrentJsonFile().c_str(), owner.c_str());
            continue;
        }
        std::unique_ptr<AtlasFrame> frame = ReadFrame(*entry, owner);
        // Taken before the move, which empties frame. The frame itself stays where it is on the
        // heap when the vector grows, so the map's pointer holds.
        AtlasFrame* filed = frame.get();
        const bool named = !frame->mFile.mFullPath.empty();
        mFrames.push_back(std::move(frame));
        if (named)
            mFramesByName[filed->mFile.mFileName] = filed;
    }
}

void TextureAtlas::GetRegionUV(const std::string& name, ZEVec2& min, ZEVec2& max) const {
    min = ZEVec2(0.0f, 0.0f);
    max = ZEVec2(0.0f, 0.0f);
    auto it = mFramesByName.find(name);
    // A picture that failed to load has no size; dividing by it would give infinite coordinates.
    if (it == mFramesByName.end() || !mTexture || mTexture->mWidth <= 0 || mTexture->mHeight <= 0)
        return;
    const AtlasFrame* frame = it->second;
    const float W = static_cast<float>(mTexture->mWidth);
    const float H = static_cast<float>(mTexture->mHeight);
    const float x = static_cast<float>(frame->mFrameX);
    const float y = static_cast<float>(frame->mFrameY);
    const float w = static_cast<float>(frame->mFrameW);
    const float h = static_cast<float>(frame->mFrameH);
    const float ww = frame->mRotated ? h : w;
    const float hh = frame->mRotated ? w : h;
    // Pixel rows count down from the top while v counts up from the bottom, hence H minus y. In a
    // 256 x 128 picture, a frame at (64, 32) of 32 x 16 gives min (0.25, 0.625) and max (0.375,
    // 0.75); rotated, it covers 16 x 32 and gives min (0.25, 0.5) and max (0.3125, 0.75).
    min = ZEVec2(x / W, (H - (y + hh)) / H);
    max = ZEVec2((x + ww) / W, (H - y) / H);
}

} // namespace ZEL
