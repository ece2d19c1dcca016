#pragma once
// Texture atlases in our text form: the page images of a skeleton and the named regions on them.
// The page images are loaded by a TextureLoader that the caller supplies.
//
// The text form, line by line; blanks around a line are ignored, so indentation is free:
//   - "#" at the start of a line makes it a comment.
//   - A page is one block of non-blank lines; blank lines separate pages. The first line of a
//     block is the page image's file name, relative to the atlas file's folder ("wolf.png");
//     a name that leaves that folder (absolute, or with a ".." part) makes the atlas fail.
//   - Lines of the form "key: value[, value]" then set the page's properties:
//       size: W, H            required: the image's size in pixels
//       format: F             Alpha, Intensity, LuminanceAlpha, RGB565, RGBA4444, RGB888 or
//                             RGBA8888 (the default); recorded only
//       filter: MIN, MAG      Nearest (the default), Linear, MipMap, MipMapNearestNearest,
//                             MipMapLinearNearest, MipMapNearestLinear, MipMapLinearLinear;
//                             a single name sets both
//       repeat: R             none (the default), x, y or xy
//   - A line without ':' inside a block starts a region of that page; its name is the line.
//     Its property lines follow:
//       xy: X, Y              required: the stored rectangle's top-left pixel, y down from the
//                             top of the image
//       size: W, H            required: the region's upright size in pixels
//       rotate: R             false (the default), true (= 90), or 0, 90, 180, 270: the picture
//                             is stored turned R degrees clockwise, so for 90 and 270 its stored
//                             rectangle is H pixels wide and W tall
//       orig: W, H            the picture's size before blank borders were cut off (default: size)
//       offset: X, Y          where the stored picture sits in that original, in pixels from its
//                             bottom-left corner (default 0, 0)
//       index: N              frame number within a sequence of one name; -1 (the default) for none
//   - Every stored rectangle lies within its page. Unknown keys, missing required keys and
//     malformed values make the whole atlas fail: one line naming the file, the line number and
//     the key goes to ReportProblem, the atlas is left without pages or regions and the loader
//     is never called.
#include <memory>
#include <string>
#include <vector>

namespace ZEL::Platform::Skeleton {

enum Format {
    Format_Alpha,
    Format_Intensity,
    Format_LuminanceAlpha,
    Format_RGB565,
    Format_RGBA4444,
    Format_RGB888,
    Format_RGBA8888
};

enum TextureFilter {
    TextureFilter_Unknown,
    TextureFilter_Nearest,
    TextureFilter_Linear,
    TextureFilter_MipMap,
    TextureFilter_MipMapNearestNearest,
    TextureFilter_MipMapLinearNearest,
    TextureFilter_MipMapNearestLinear,
    TextureFilter_MipMapLinearLinear
};

enum TextureWrap { TextureWrap_MirroredRepeat, TextureWrap_ClampToEdge, TextureWrap_Repeat };

// One page image. The loader stores its texture here as the renderer object and may correct
// the size to the image's own.
class AtlasPage {
public:
    // Releases a renderer object that is being replaced by a different one.
    using DisposeRendererObject = void (*)(void* rendererObject);

    AtlasPage() = default;
    AtlasPage(const AtlasPage&) = delete;
    AtlasPage& operator=(const AtlasPage&) = delete;

    // Stores the object; an earlier, different object goes to the earlier dispose hook.
    void setRendererObject(void* rendererObject, DisposeRendererObject dispose = nullptr);
    void* getRendererObject() const { return mRendererObject; }

    std::string mName;        // the image file name as the atlas gives it
    std::string mTexturePath; // the atlas file's folder followed by mName: what the loader gets
    Format mFormat = Format_RGBA8888;
    TextureFilter mMinFilter = TextureFilter_Nearest;
    TextureFilter mMagFilter = TextureFilter_Nearest;
    TextureWrap mUWrap = TextureWrap_ClampToEdge;
    TextureWrap mVWrap = TextureWrap_ClampToEdge;
    int mWidth = 0;  // pixels; the loader may set the image's own size
    int mHeight = 0;

private:
    void* mRendererObject = nullptr;
    DisposeRendererObject mDispose = nullptr;
};

// A named picture on a page. Texture coordinates have v = 0 at the top of the page image.
struct AtlasRegion {
    std::string mName;
    AtlasPage* mPage = nullptr;
    int mX = 0;      // stored rectangle's top-left pixel
    int mY = 0;
    int mWidth = 0;  // upright size in pixels
    int mHeight = 0;
    int mDegrees = 0; // clockwise turn of the stored picture: 0, 90, 180 or 270
    int mOriginalWidth = 0;
    int mOriginalHeight = 0;
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;
    int mIndex = -1;
    // The stored rectangle's corners on the page: (mU, mV) top-left, (mU2, mV2) bottom-right.
    float mU = 0.0f;
    float mV = 0.0f;
    float mU2 = 0.0f;
    float mV2 = 0.0f;

    bool isRotated() const { return mDegrees != 0; }
    // Page coordinates of a point given in the upright picture, (0, 0) top-left, (1, 1)
    // bottom-right.
    void pageUV(float x, float y, float& u, float& v) const;
};

// Loads page images for atlases. One loader may serve any number of atlases.
class TextureLoader {
public:
    virtual ~TextureLoader() = default;
    // Loads the image at `path` for the page: stores the texture as the page's renderer object
    // and, when it knows them, the image's width and height.
    virtual void load(AtlasPage& page, const std::string& path) = 0;
    // Releases a renderer object stored by load; the atlas calls it for each page as it goes.
    virtual void unload(void* rendererObject) = 0;
};

class Atlas {
public:
    // Reads the atlas file and has the loader (may be null) load every page, in file order.
    // A path may use '/' or '\'; the page paths keep the atlas path's own separators.
    Atlas(const std::string& path, TextureLoader* textureLoader);
    // The same from the atlas file's text, already read; `path` names the file and its folder.
    Atlas(const std::string& path, const std::string& text, TextureLoader* textureLoader);
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    const std::vector<AtlasPage*>& getPages() const { return mPageList; }
    const std::vector<AtlasRegion*>& getRegions() const { return mRegionList; }
    // The first region of that name in file order, or null.
    AtlasRegion* findRegion(const std::string& name) const;
    // Empty when the atlas was read; otherwise the line that was reported.
    const std::string& getError() const { return mError; }

private:
    bool Parse(const std::string& text, const std::string& source, const std::string& folder);
    void Load(const std::string& path, const std::string& text);

    TextureLoader* mTextureLoader;
    std::vector<std::unique_ptr<AtlasPage>> mPages;
    std::vector<std::unique_ptr<AtlasRegion>> mRegions;
    std::vector<AtlasPage*> mPageList;
    std::vector<AtlasRegion*> mRegionList;
    std::string mError;
};

} // namespace ZEL::Platform::Skeleton
