// The pictures and the font of the data tree: the generator writes exactly the checked-in files,
// and those files hold what the engine and the game look up by name, in the form they read.
#include "Support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace ZEL::TestKit {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";

fs::path Data() {
    return SourceDir() / "data";
}

Json ReadJson(const fs::path& path) {
    return Json::parse(ReadFile(path), nullptr, false);
}

struct Image {
    int width = 0, height = 0, channels = 0;
    std::vector<unsigned char> rgba;

    const unsigned char* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
    int Alpha(int x, int y) const { return At(x, y)[3]; }
};

Image Decode(const fs::path& path) {
    Image image;
    if (unsigned char* p = stbi_load(path.c_str(), &image.width, &image.height, &image.channels, 4)) {
        image.rgba.assign(p, p + size_t(image.width) * image.height * 4);
        stbi_image_free(p);
    }
    return image;
}

// The region name an atlas frame is found under: its file name without folder and extension.
std::string RegionName(const std::string& filename) {
    std::string name = filename.substr(filename.find_last_of("/\\") + 1);
    return name.substr(0, name.rfind('.'));
}

TEST(Pictures, GeneratorRewritesTheCheckedInFilesByteForByte) {
    if (!fs::exists(kFace))
        GTEST_SKIP() << kFace << " is not installed";
    const fs::path tool = BinaryDir() / "tools" / "tool_gen_pictures";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    TempDir out;
    std::string command = "'";
    command.append(tool.string()).append("' '").append(out.Path().string()).append("' > /dev/null");
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::vector<fs::path> written;
    for (const auto& entry : fs::recursive_directory_iterator(out.Path()))
        if (entry.is_regular_file())
            written.push_back(fs::relative(entry.path(), out.Path()));
    ASSERT_FALSE(written.empty());
    for (const fs::path& file : written) {
        const bool same = ReadFile(out.Path() / file) == ReadFile(Data() / file);
        EXPECT_TRUE(same) << file << " differs from the checked-in copy";
    }
}

TEST(Pictures, TreeHoldsTheFilesTheEngineLoadsByName) {
    const char* const kFiles[] = {
        "Images/Default.png",
        "Images/AreaOfEffect.png",
        "Atlases/Common/common_assets.atlas",
        "Fonts/HennyPenny-Regular.font",
        "Fonts/HennyPenny-Regular.png",
    };
    for (const char* file : kFiles)
        EXPECT_TRUE(fs::is_regular_file(Data() / file)) << file;
}

TEST(Pictures, EveryPictureIsSmallEightBitRgba) {
    for (const char* folder : {"Images", "Atlases", "Fonts"})
        for (const auto& entry : fs::recursive_directory_iterator(Data() / folder)) {
            if (entry.path().extension() != ".png")
                continue;
            SCOPED_TRACE(entry.path().string());
            int width = 0, height = 0, channels = 0;
            ASSERT_TRUE(stbi_info(entry.path().c_str(), &width, &height, &channels));
            EXPECT_EQ(channels, 4);
            EXPECT_FALSE(stbi_is_16_bit(entry.path().c_str()));
            EXPECT_LE(width, 512);
            EXPECT_LE(height, 512);
        }
}

// Sprites without a picture of their own are tinted by their colour alone.
TEST(Pictures, DefaultTextureIsOpaqueWhite) {
    const Image image = Decode(Data() / "Images/Default.png");
    ASSERT_GT(image.width * image.height, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(image.At(x, y)[c], 255) << x << "," << y;
}

TEST(Pictures, AreaOfEffectIsATranslucentDisc) {
    const Image image = Decode(Data() / "Images/AreaOfEffect.png");
    ASSERT_GT(image.width * image.height, 0);
    const int w = image.width - 1, h = image.height - 1;
    for (const auto& [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}})
        EXPECT_EQ(image.Alpha(x, y), 0) << "corner " << x << "," << y;
    const int centre = image.Alpha(image.width / 2, image.height / 2);
    EXPECT_GT(centre, 0);
    EXPECT_LT(centre, 255);
}

// The names the game sets on sprites drawn from "common_assets.atlas".
std::vector<std::string> GameRegionNames() {
    std::vector<std::string> names = {"Fase1", "Fase2", "background_asset_powerup_blue",
                                      "background_asset_powerup_yellow", "background_asset_powerup_purple"};
    for (const char* who : {"mermaid", "hanselgretel", "captainhook", "peterpan", "seawitch", "whiterabbit",
                            "caperucita", "madhatter", "wolf"})
        for (const char* band : {"_red", "_blue"})
            names.push_back(std::string("background_asset_hud_books_") + who + band);
    return names;
}

struct Rect {
    int x, y, w, h;
};

// The frames by region name, with the page they lie on.
struct Atlas {
    Json json;
    Image page;
    std::vector<std::pair<std::string, Rect>> frames;
};

Atlas ReadAtlas() {
    Atlas atlas;
    const fs::path file = Data() / "Atlases/Common/common_assets.atlas";
    atlas.json = ReadJson(file);
    if (atlas.json.is_discarded())
        return atlas;
    atlas.page = Decode(file.parent_path() / atlas.json["meta"]["image"].get<std::string>());
    for (const Json& f : atlas.json["frames"]) {
        const Json& r = f["frame"];
        atlas.frames.push_back({RegionName(f["filename"].get<std::string>()),
                                {r["x"].get<int>(), r["y"].get<int>(), r["w"].get<int>(), r["h"].get<int>()}});
    }
    return atlas;
}

TEST(Pictures, CommonAtlasNamesEveryRegionTheGameUses) {
    const Atlas atlas = ReadAtlas();
    ASSERT_FALSE(atlas.json.is_discarded());
    for (const std::string& name : GameRegionNames()) {
        int found = 0;
        for (const auto& [region, rect] : atlas.frames)
            found += region == name;
        EXPECT_EQ(found, 1) << name;
    }
}

TEST(Pictures, CommonAtlasFramesAreCompleteAndApartOnTheirPage) {
    const Atlas atlas = ReadAtlas();
    ASSERT_FALSE(atlas.json.is_discarded());
    ASSERT_TRUE(atlas.json["meta"]["image"].is_string());
    ASSERT_GT(atlas.page.width * atlas.page.height, 0) << "the page picture does not load";
    for (const Json& f : atlas.json["frames"]) {
        SCOPED_TRACE(f.dump());
        EXPECT_TRUE(f["filename"].is_string());
        EXPECT_TRUE(f["rotated"].is_boolean());
        EXPECT_TRUE(f["trimmed"].is_boolean());
        for (const char* key : {"frame", "spriteSourceSize"})
            for (const char* part : {"x", "y", "w", "h"})
                EXPECT_TRUE(f[key][part].is_number_integer()) << key << "." << part;
        for (const char* part : {"w", "h"})
            EXPECT_TRUE(f["sourceSize"][part].is_number_integer()) << part;
        for (const char* part : {"x", "y"})
            EXPECT_TRUE(f["pivot"][part].is_number()) << part;
    }
    for (size_t i = 0; i < atlas.frames.size(); ++i) {
        const Rect& a = atlas.frames[i].second;
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= atlas.page.width && a.y + a.h <= atlas.page.height)
            << atlas.frames[i].first << " leaves the page";
        for (size_t j = i + 1; j < atlas.frames.size(); ++j) {
            const Rect& b = atlas.frames[j].second;
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << atlas.frames[i].first << " overlaps " << atlas.frames[j].first;
        }
    }
}

// Each potion, book and button look must be told apart from every other one on screen.
TEST(Pictures, CommonAtlasRegionsShowDistinctPictures) {
    const Atlas atlas = ReadAtlas();
    ASSERT_GT(atlas.page.width * atlas.page.height, 0);
    auto pixels = [&](const Rect& r) {
        std::string bytes;
        for (int y = r.y; y < r.y + r.h; ++y)
            bytes.append(reinterpret_cast<const char*>(atlas.page.At(r.x, y)), size_t(r.w) * 4);
        return bytes;
    };
    std::set<std::string> seen;
    for (const auto& [name, rect] : atlas.frames) {
        int opaque = 0;
        for (int y = rect.y; y < rect.y + rect.h; ++y)
            for (int x = rect.x; x < rect.x + rect.w; ++x)
                opaque += atlas.page.Alpha(x, y) == 255;
        EXPECT_GT(opaque, rect.w * rect.h / 4) << name << " is mostly empty";
        EXPECT_TRUE(seen.insert(pixels(rect)).second) << name << " looks like another region";
    }
}

// One glyph as the text mesh reads it: (X0, X1) is the lower-left corner with (U0, V0), and
// (Y0, Y1) the upper-right one with (U1, V1), y and v growing upwards.
struct Glyph {
    int code;
    double x0, x1, y0, y1, u0, v0, u1, v1, advance;

    bool Drawn() const { return y0 > x0; }
};

struct Font {
    Json json;
    Image page;
    int first = 0, count = 0;

    Glyph Of(int code) const {
        const Json& g = json["Glyph"][code - first];
        const Json &box = g["Bounding_box"], &uv = g["Texture_coordinate"];
        return {g["CharacterCode"].get<int>(), box["X0"].get<double>(), box["X1"].get<double>(),
                box["Y0"].get<double>(),       box["Y1"].get<double>(), uv["U0"].get<double>(),
                uv["V0"].get<double>(),        uv["U1"].get<double>(),  uv["V1"].get<double>(),
                g["Advance_width"].get<double>()};
    }
    double Kerning(int left, int right) const { return json["kernelTable"][left - first][right - first].get<double>(); }

    // The glyph's page rectangle in pixel rows from the top, as the bottom-up v values name it.
    Rect PageRect(const Glyph& g) const {
        const double w = page.width, h = page.height;
        return {int(std::lround(g.u0 * w)), int(std::lround(h - g.v1 * h)), int(std::lround((g.u1 - g.u0) * w)),
                int(std::lround((g.v1 - g.v0) * h))};
    }
};

Font ReadFont() {
    Font font;
    font.json = ReadJson(Data() / "Fonts/HennyPenny-Regular.font");
    if (font.json.is_discarded())
        return font;
    font.page = Decode(Data() / "Fonts/HennyPenny-Regular.png");
    font.first = font.json["FirstCharacterCode"].get<int>();
    font.count = font.json["CharachterCount"].get<int>();
    return font;
}

// Printable ASCII and the letters and marks of the Spanish and English texts.
std::u16string GameCharacters() {
    std::u16string text;
    for (char16_t c = 32; c < 127; ++c)
        text += c;
    return text + u"áéíóúñüÁÉÍÓÚÑÜ¿¡ºª«»çÇ";
}

TEST(Pictures, DefaultFontHasEveryTableTheReaderTakes) {
    const Font font = ReadFont();
    ASSERT_FALSE(font.json.is_discarded());
    for (const char* key : {"FontSize", "LineGap"})
        EXPECT_TRUE(font.json[key].is_number()) << key;
    EXPECT_GT(font.json["LineGap"].get<double>(), 0);
    EXPECT_EQ(font.json["LastCharacterCode"].get<int>() - font.first + 1, font.count);
    ASSERT_TRUE(font.json["Glyph"].is_array());
    ASSERT_GE(font.json["Glyph"].size(), size_t(font.count));
    // Glyphs are found by their place in the list, so each must stand at its own code.
    for (int j = 0; j < font.count; ++j)
        ASSERT_EQ(font.json["Glyph"][j]["CharacterCode"].get<int>(), font.first + j) << "entry " << j;
    ASSERT_EQ(font.json["kernelTable"].size(), size_t(font.count));
    for (const Json& row : font.json["kernelTable"])
        ASSERT_EQ(row.size(), size_t(font.count));
}

TEST(Pictures, DefaultFontDrawsEveryCharacterOfTheGameTexts) {
    const Font font = ReadFont();
    ASSERT_FALSE(font.json.is_discarded());
    for (char16_t c : GameCharacters()) {
        SCOPED_TRACE(int(c));
        ASSERT_GE(c, font.first);
        ASSERT_LT(c, font.first + font.count);
        const Glyph g = font.Of(c);
        EXPECT_GT(g.advance, 0);
        if (c == u' ')
            continue;
        EXPECT_LT(g.x0, g.y0);
        EXPECT_LT(g.x1, g.y1);
        EXPECT_TRUE(0 <= g.u0 && g.u0 < g.u1 && g.u1 <= 1);
        EXPECT_TRUE(0 <= g.v0 && g.v0 < g.v1 && g.v1 <= 1);
    }
}

// A quad is as large as its place on the page and holds one whole glyph: ink inside, a clear
// border all round, so filtering never brings in a neighbour.
TEST(Pictures, DefaultFontQuadsFrameTheirOwnInk) {
    const Font font = ReadFont();
    ASSERT_GT(font.page.width * font.page.height, 0);
    for (char16_t c : GameCharacters()) {
        const Glyph g = font.Of(c);
        if (!g.Drawn())
            continue;
        SCOPED_TRACE(int(c));
        const Rect r = font.PageRect(g);
        EXPECT_DOUBLE_EQ(r.w, g.y0 - g.x0);
        EXPECT_DOUBLE_EQ(r.h, g.y1 - g.x1);
        ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= font.page.width && r.y + r.h <= font.page.height);
        int ink = 0, border = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const bool edge = x == r.x || y == r.y || x == r.x + r.w - 1 || y == r.y + r.h - 1;
                (edge ? border : ink) += font.page.Alpha(x, y);
            }
        EXPECT_GT(ink, 0);
        EXPECT_EQ(border, 0);
    }
}

// A full stop sits low on its line and an apostrophe high: the quad and the page agree on
// which way is up.
TEST(Pictures, DefaultFontInkStandsTheRightWayUp) {
    const Font font = ReadFont();
    ASSERT_GT(font.page.width * font.page.height, 0);
    const struct {
        char16_t c;
        bool low;
    } kCases[] = {{u'.', true}, {u'_', true}, {u',', true}, {u'\'', false}, {u'^', false}, {u'`', false}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(int(k.c));
        const Glyph g = font.Of(k.c);
        const Rect r = font.PageRect(g);
        // The ink's height above the baseline, from the rows it covers on the page.
        double weighted = 0, total = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const double a = font.page.Alpha(x, y);
                weighted += a * (g.y1 - (y - r.y + 0.5));
                total += a;
            }
        ASSERT_GT(total, 0);
        const double height = weighted / total, middle = font.json["FontSize"].get<double>() * 0.35;
        EXPECT_EQ(height < middle, k.low) << "ink centre at " << height;
    }
}

// Texts are tinted and blended by alpha, so the page's colour must not darken filtered edges.
TEST(Pictures, DefaultFontPageIsWhiteThroughout) {
    const Font font = ReadFont();
    ASSERT_GT(font.page.width * font.page.height, 0);
    for (int y = 0; y < font.page.height; ++y)
        for (int x = 0; x < font.page.width; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(font.page.At(x, y)[c], 255) << x << "," << y;
}

TEST(Pictures, DefaultFontKernsByLeftGlyphThenRight) {
    const Font font = ReadFont();
    ASSERT_FALSE(font.json.is_discarded());
    EXPECT_LT(font.Kerning('T', 'o'), 0);
    EXPECT_EQ(font.Kerning('o', 'T'), 0);
}

// A tab or a carriage return that slips into a text finds an empty glyph rather than none.
TEST(Pictures, DefaultFontControlCharactersDrawNothingAndTakeNoRoom) {
    const Font font = ReadFont();
    ASSERT_FALSE(font.json.is_discarded());
    for (int c : {0, 9, 13, 27, 127, 150}) {
        SCOPED_TRACE(c);
        ASSERT_GE(c, font.first);
        const Glyph g = font.Of(c);
        EXPECT_FALSE(g.Drawn());
        EXPECT_EQ(g.advance, 0);
        for (int k = font.first; k < font.first + font.count; ++k)
            ASSERT_EQ(font.Kerning(c, k), 0) << "before " << k;
    }
}

} // namespace
} // namespace ZEL::TestKit
