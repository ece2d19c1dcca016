#include "Platform/Skeleton/Atlas.h"

#include "Platform/Files.h"
#include "Platform/Skeleton/Report.h"

#include <charconv>
#include <sstream>

namespace ZEL::Platform::Skeleton {
namespace {

std::string_view Trim(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

std::vector<std::string_view> SplitValues(std::string_view text) {
    std::vector<std::string_view> values;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        values.push_back(Trim(text.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos)
            return values;
        start = comma + 1;
    }
}

bool ParseInt(std::string_view text, int& out) {
    if (text.empty())
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// The value that a table of names gives the text; false, out untouched, for a name it lacks.
template <class T, size_t N>
bool ParseName(const std::pair<const char*, T> (&names)[N], std::string_view text, T& out) {
    for (const auto& [name, value] : names) {
        if (text == name) {
            out = value;
            return true;
        }
    }
    return false;
}

const std::pair<const char*, TextureFilter> kFilterNames[] = {
    {"Nearest", TextureFilter_Nearest},
    {"Linear", TextureFilter_Linear},
    {"MipMap", TextureFilter_MipMap},
    {"MipMapNearestNearest", TextureFilter_MipMapNearestNearest},
    {"MipMapLinearNearest", TextureFilter_MipMapLinearNearest},
    {"MipMapNearestLinear", TextureFilter_MipMapNearestLinear},
    {"MipMapLinearLinear", TextureFilter_MipMapLinearLinear},
};

const std::pair<const char*, Format> kFormatNames[] = {
    {"Alpha", Format_Alpha},       {"Intensity", Format_Intensity}, {"LuminanceAlpha", Format_LuminanceAlpha},
    {"RGB565", Format_RGB565},     {"RGBA4444", Format_RGBA4444},   {"RGB888", Format_RGB888},
    {"RGBA8888", Format_RGBA8888},
};

// The page's declared size is kept apart: the loader may overwrite the page's own, and the
// region checks and the fall-back for texture coordinates need what the file said.
struct PageDraft {
    AtlasPage* page;
    int declaredWidth = 0;
    int declaredHeight = 0;
    bool hasSize = false;
    int line = 0;
};

struct RegionDraft {
    AtlasRegion* region;
    PageDraft* page;
    bool hasXY = false;
    bool hasSize = false;
    bool hasOrig = false;
    int line = 0;
};

class AtlasParser {
public:
    AtlasParser(const std::string& source, std::string& error) : mSource(source), mError(error) {}

    bool Fail(int line, std::string_view key, const std::string& what) {
        std::ostringstream text;
        text << mSource << ":" << line << ": ";
        if (!key.empty())
            text << "\"" << key << "\": ";
        text << what;
        mError = text.str();
        return false;
    }

    bool Pair(int line, std::string_view key, const std::vector<std::string_view>& values, int& a, int& b) {
        if (values.size() != 2 || !ParseInt(values[0], a) || !ParseInt(values[1], b))
            return Fail(line, key, "expected two whole numbers \"A, B\"");
        return true;
    }

    bool PageKey(PageDraft& draft, int line, std::string_view key, const std::vector<std::string_view>& values) {
        AtlasPage& page = *draft.page;
        if (key == "size") {
            if (!Pair(line, key, values, draft.declaredWidth, draft.declaredHeight))
                return false;
            if (draft.declaredWidth <= 0 || draft.declaredHeight <= 0)
                return Fail(line, key, "expected a positive width and height");
            page.mWidth = draft.declaredWidth;
            page.mHeight = draft.declaredHeight;
            draft.hasSize = true;
            return true;
        }
        if (key == "format") {
            if (values.size() != 1 || !ParseName(kFormatNames, values[0], page.mFormat))
                return Fail(line, key, "expected a pixel format such as RGBA8888");
            return true;
        }
        if (key == "filter") {
            if (values.size() < 1 || values.size() > 2 || !ParseName(kFilterNames, values[0], page.mMinFilter) ||
                !ParseName(kFilterNames, values.back(), page.mMagFilter))
                return Fail(line, key, "expected one or two filter names such as \"Linear, Linear\"");
            return true;
        }
        if (key == "repeat") {
            if (values.size() != 1 || (values[0] != "none" && values[0] != "x" && values[0] != "y" && values[0] != "xy"))
                return Fail(line, key, "expected none, x, y or xy");
            bool x = values[0].find('x') != std::string_view::npos;
            bool y = values[0].find('y') != std::string_view::npos;
            page.mUWrap = x ? TextureWrap_Repeat : TextureWrap_ClampToEdge;
            page.mVWrap = y ? TextureWrap_Repeat : TextureWrap_ClampToEdge;
            return true;
        }
        return Fail(line, key, "unknown page key");
    }

    bool RegionKey(RegionDraft& draft, int line, std::string_view key, const std::vector<std::string_view>& values) {
        AtlasRegion& region = *draft.region;
        if (key == "xy") {
            draft.hasXY = true;
            return Pair(line, key, values, region.mX, region.mY);
        }
        if (key == "size") {
            if (!Pair(line, key, values, region.mWidth, region.mHeight))
                return false;
            if (region.mWidth <= 0 || region.mHeight <= 0)
                return Fail(line, key, "expected a positive width and height");
            draft.hasSize = true;
            return true;
        }
        if (key == "orig") {
            if (!Pair(line, key, values, region.mOriginalWidth, region.mOriginalHeight))
                return false;
            if (region.mOriginalWidth <= 0 || region.mOriginalHeight <= 0)
                return Fail(line, key, "expected a positive width and height");
            draft.hasOrig = true;
            return true;
        }
        if (key == "offset") {
            int x = 0;
            int y = 0;
            if (!Pair(line, key, values, x, y))
                return false;
            region.mOffsetX = static_cast<float>(x);
            region.mOffsetY = static_cast<float>(y);
            return true;
        }
        if (key == "rotate") {
            int degrees = 0;
            if (values.size() == 1 && values[0] == "true")
                degrees = 90;
            else if (values.size() == 1 && values[0] == "false")
                degrees = 0;
            else if (values.size() != 1 || !ParseInt(values[0], degrees) || degrees < 0 || degrees > 270 || degrees % 90)
                return Fail(line, key, "expected true, false, 0, 90, 180 or 270");
            region.mDegrees = degrees;
            return true;
        }
        if (key == "index") {
            if (values.size() != 1 || !ParseInt(values[0], region.mIndex))
                return Fail(line, key, "expected a whole number");
            return true;
        }
        return Fail(line, key, "unknown region key");
    }

    bool FinishPage(const PageDraft* draft) {
        if (draft && !draft->hasSize)
            return Fail(draft->line, "size", "missing key of page \"" + draft->page->mName + "\"");
        return true;
    }

    bool FinishRegion(RegionDraft* draft) {
        if (!draft)
            return true;
        AtlasRegion& region = *draft->region;
        if (!draft->hasXY)
            return Fail(draft->line, "xy", "missing key of region \"" + region.mName + "\"");
        if (!draft->hasSize)
            return Fail(draft->line, "size", "missing key of region \"" + region.mName + "\"");
        if (!draft->hasOrig) {
            region.mOriginalWidth = region.mWidth;
            region.mOriginalHeight = region.mHeight;
        }
        bool turned = region.mDegrees == 90 || region.mDegrees == 270;
        int storedWidth = turned ? region.mHeight : region.mWidth;
        int storedHeight = turned ? region.mWidth : region.mHeight;
        if (draft->page->hasSize &&
            (region.mX < 0 || region.mY < 0 || region.mX + storedWidth > draft->page->declaredWidth ||
             region.mY + storedHeight > draft->page->declaredHeight))
            return Fail(draft->line, "xy",
                        "region \"" + region.mName + "\" does not lie within page \"" + draft->page->page->mName + "\"");
        return true;
    }

private:
    const std::string& mSource;
    std::string& mError;
};

} // namespace

void AtlasPage::setRendererObject(void* rendererObject, DisposeRendererObject dispose) {
    if (mRendererObject && mRendererObject != rendererObject && mDispose)
        mDispose(mRendererObject);
    mRendererObject = rendererObject;
    mDispose = dispose;
}

void AtlasRegion::pageUV(float x, float y, float& u, float& v) const {
    float sx = x;
    float sy = y;
    switch (mDegrees) {
    case 90:
        sx = 1.0f - y;
        sy = x;
        break;
    case 180:
        sx = 1.0f - x;
        sy = 1.0f - y;
        break;
    case 270:
        sx = y;
        sy = 1.0f - x;
        break;
    default:
        break;
    }
    u = mU + sx * (mU2 - mU);
    v = mV + sy * (mV2 - mV);
}

Atlas::Atlas(const std::string& path, TextureLoader* textureLoader) : mTextureLoader(textureLoader) {
    FileContent file = ReadRegularFile(path, kMaxSkeletonFileBytes);
    if (file.result != ReadResult::Ok) {
        mError = path + ": cannot open the atlas file";
        if (file.result != ReadResult::Missing)
            mError += " (" + file.reason + ")";
        ReportProblem(mError);
        return;
    }
    Load(path, file.bytes);
}

Atlas::Atlas(const std::string& path, const std::string& text, TextureLoader* textureLoader)
    : mTextureLoader(textureLoader) {
    Load(path, text);
}

void Atlas::Load(const std::string& path, const std::string& text) {
    size_t slash = path.find_last_of("/\\");
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (!Parse(text, path, folder)) {
        ReportProblem(mError);
        mRegions.clear();
        mRegionList.clear();
        mPages.clear();
        mPageList.clear();
    }
}

Atlas::~Atlas() {
    for (auto& page : mPages) {
        if (mTextureLoader && page->getRendererObject())
            mTextureLoader->unload(page->getRendererObject());
    }
}

AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (AtlasRegion* region : mRegionList) {
        if (region->mName == name)
            return region;
    }
    return nullptr;
}

namespace {

// A page picture is named relative to the atlas's folder; an absolute name, or one with a ".."
// part, would have the loader open a file anywhere on the machine.
bool ClimbsOut(std::string_view name) {
    if (name.front() == '/' || name.front() == '\\')
        return true;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

bool Atlas::Parse(const std::string& text, const std::string& source, const std::string& folder) {
    AtlasParser parser(source, mError);
    std::vector<std::unique_ptr<PageDraft>> pageDrafts;
    std::vector<std::unique_ptr<RegionDraft>> regionDrafts;
    PageDraft* page = nullptr;
    RegionDraft* region = nullptr;
    bool newBlock = true;

    std::istringstream lines(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(lines, raw)) {
        ++lineNumber;
        std::string_view line = Trim(raw);
        if (line.empty()) {
            newBlock = true;
            continue;
        }
        if (line[0] == '#')
            continue;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            if (!parser.FinishRegion(region))
                return false;
            region = nullptr;
            if (newBlock) {
                if (!parser.FinishPage(page))
                    return false;
                if (ClimbsOut(line))
                    return parser.Fail(lineNumber, "",
                                       "the page picture \"" + std::string(line) + "\" lies outside the atlas's folder");
                mPages.push_back(std::make_unique<AtlasPage>());
                AtlasPage* made = mPages.back().get();
                made->mName = std::string(line);
                made->mTexturePath = folder + made->mName;
                pageDrafts.push_back(std::make_unique<PageDraft>(PageDraft{made}));
                page = pageDrafts.back().get();
                page->line = lineNumber;
                newBlock = false;
            } else {
                mRegions.push_back(std::make_unique<AtlasRegion>());
                AtlasRegion* made = mRegions.back().get();
                made->mName = std::string(line);
                made->mPage = page->page;
                regionDrafts.push_back(std::make_unique<RegionDraft>(RegionDraft{made, page}));
                region = regionDrafts.back().get();
                region->line = lineNumber;
            }
            continue;
        }
        std::string_view key = Trim(line.substr(0, colon));
        std::vector<std::string_view> values = SplitValues(line.substr(colon + 1));
        if (newBlock)
            return parser.Fail(lineNumber, key, "a property line outside any page; a page starts with its image's name");
        bool ok = region ? parser.RegionKey(*region, lineNumber, key, values)
                         : parser.PageKey(*page, lineNumber, key, values);
        if (!ok)
            return false;
    }
    if (!parser.FinishRegion(region) || !parser.FinishPage(page))
        return false;
    if (mPages.empty())
        return parser.Fail(lineNumber, "", "no page in the atlas");

    for (auto& draft : pageDrafts) {
        if (mTextureLoader)
            mTextureLoader->load(*draft->page, draft->page->mTexturePath);
        if (draft->page->mWidth <= 0 || draft->page->mHeight <= 0) {
            draft->page->mWidth = draft->declaredWidth;
            draft->page->mHeight = draft->declaredHeight;
        }
    }
    for (auto& draft : regionDrafts) {
        AtlasRegion& r = *draft->region;
        bool turned = r.mDegrees == 90 || r.mDegrees == 270;
        float pageWidth = static_cast<float>(r.mPage->mWidth);
        float pageHeight = static_cast<float>(r.mPage->mHeight);
        r.mU = static_cast<float>(r.mX) / pageWidth;
        r.mV = static_cast<float>(r.mY) / pageHeight;
        r.mU2 = static_cast<float>(r.mX + (turned ? r.mHeight : r.mWidth)) / pageWidth;
        r.mV2 = static_cast<float>(r.mY + (turned ? r.mWidth : r.mHeight)) / pageHeight;
    }
    for (auto& p : mPages)
        mPageList.push_back(p.get());
    for (auto& r : mRegions)
        mRegionList.push_back(r.get());
    return true;
}

} // namespace ZEL::Platform::Skeleton
