/*
 * Writes small PNG and JPG files into a temporary directory, decodes them through Texture and
 * compares the stored bytes, the sizes and the printed lines with known values. The tests of good
 * pictures start from pixels built in memory, so what comes back can be checked byte for byte.
 * LoadImage hands its array to the caller, who frees it with delete[]. LoadFromFile returns
 * nothing that is looked at here, so its tests judge it by the members of the texture and by what
 * Printed captures.
 */
#include "Engine/Core/DataFile.h"
#include "Engine/Graphics/Texture.h"
#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace ZEL {
namespace {

using TestKit::Printed;
using TestKit::TempDir;

// Three by two, every pixel different, so a swapped size or an unflipped row shows.
const std::vector<uint8_t> kTopRow = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
// The middle pixel has alpha 128, so an alpha that is dropped or forced to 255 shows as well.
const std::vector<uint8_t> kBottomRow = {255, 255, 255, 255, 0, 0, 0, 128, 255, 255, 0, 255};

// Gives the rows top first, as a PNG stores them: 3 x 2 pixels of 4 bytes, 24 bytes in all.
std::vector<uint8_t> Picture() {
    std::vector<uint8_t> pixels = kTopRow;
    pixels.insert(pixels.end(), kBottomRow.begin(), kBottomRow.end());
    return pixels;
}

TEST(Texture, LoadImageStoresTheBottomRowFirst) {
    TempDir dir;
    const std::string path = TestKit::WritePng(dir, "rows.png", 3, 2, 4, Picture());
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(Texture::LoadImage(path.c_str(), pixels, width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    // One row is 3 pixels of 4 bytes, so bytes 0 to 11 must be the picture's lower row. Both rows
    // are copied out before the array is freed.
    const std::vector<uint8_t> bottom(pixels, pixels + 12), top(pixels + 12, pixels + 24);
    delete[] pixels;
    EXPECT_EQ(bottom, kBottomRow);
    EXPECT_EQ(top, kTopRow);
}

TEST(Texture, EveryPictureIsStoredAsFourBytesAPixel) {
    // The expected pixel repeats a grey value into all three colours and has alpha 255 where the
    // file carries none. JPEG is lossy, so its channels may differ by up to 4.
    struct ChannelCase {
        const char* label;
        bool jpeg;
        int channels;
        std::vector<uint8_t> pixel;
        std::vector<uint8_t> expected;
        int tolerance;
    };
    const ChannelCase cases[] = {
        {"grey png", false, 1, {200}, {200, 200, 200, 255}, 0},
        {"grey and alpha png", false, 2, {200, 100}, {200, 200, 200, 100}, 0},
        {"rgb png", false, 3, {10, 20, 30}, {10, 20, 30, 255}, 0},
        {"rgb jpg", true, 3, {200, 40, 60}, {200, 40, 60, 255}, 4},
    };
    TempDir dir;
    for (const ChannelCase& c : cases) {
        std::vector<uint8_t> pixels;
        // A single flat colour over 8 by 8, one JPEG block, leaves no edges for the compression to
        // blur and makes the row order irrelevant.
        for (int i = 0; i < 8 * 8; ++i)
            pixels.insert(pixels.end(), c.pixel.begin(), c.pixel.end());
        const std::string name = std::string(c.label) + (c.jpeg ? ".jpg" : ".png");
        const std::string path = c.jpeg ? TestKit::WriteJpg(dir, name, 8, 8, c.channels, pixels)
                                        : TestKit::WritePng(dir, name, 8, 8, c.channels, pixels);
        uint8_t* stored = nullptr;
        int32_t width = 0, height = 0;
        ASSERT_TRUE(Texture::LoadImage(path.c_str(), stored, width, height)) << c.label;
        // Checked before the loop, which reads 64 x 4 bytes from the array.
        ASSERT_EQ(width * height, 64) << c.label;
        for (int i = 0; i < 64; ++i)
            for (int k = 0; k < 4; ++k)
                ASSERT_NEAR(stored[i * 4 + k], c.expected[static_cast<size_t>(k)], c.tolerance)
                    << c.label << " pixel " << i << " channel " << k;
        delete[] stored;
    }
}

TEST(Texture, PictureThatCannotBeReadIsReportedOnceWithItsPath) {
    struct BadCase {
        const char* label;
        const char* content;  // null: no file
    };
    const BadCase cases[] = {
        {"missing.png", nullptr},
        {"text.png", "not a picture"},
        {"truncated.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"},
        {"empty.jpg", ""},
    };
    TempDir dir;
    for (const BadCase& c : cases) {
        const std::string path = (dir.Path() / c.label).string();
        // The content is streamed as a C string, so it ends at its first zero byte: the truncated
        // PNG is just its eight signature bytes, and the empty JPG exists with length 0.
        if (c.content)
            std::ofstream(path, std::ios::binary) << c.content;
        Texture texture;
        const std::string printed = Printed([&] { texture.LoadFromFile(path.c_str()); });
        EXPECT_EQ(TestKit::CountLines(printed), 1) << c.label << ": " << printed;
        EXPECT_NE(printed.find(path), std::string::npos) << c.label << ": " << printed;
        EXPECT_EQ(texture.mWidth, 0) << c.label;
        EXPECT_EQ(texture.mHeight, 0) << c.label;
        EXPECT_EQ(texture.mPixels, nullptr) << c.label;
    }
}

TEST(Texture, APictureClaimingMorePixelsThanMayBeDecodedIsRefusedFromItsHeader) {
    struct SizeCase {
        uint32_t width, height;
    };
    // A side past the limit, and sides within it that together are past the pixels a picture may
    // have: each a header the decoder itself would go on to decode.
    const SizeCase cases[] = {{kMaxImageSide + 1, 1}, {kMaxImageSide, kMaxImageSide}, {5000, 7000}};
    TempDir dir;
    const std::string good = TestKit::WritePng(dir, "rows.png", 3, 2, 4, Picture());
    for (const SizeCase& c : cases) {
        std::string bytes = TestKit::ReadFile(good);
        // The IHDR chunk's data opens with the width and height, big-endian.
        const size_t at = bytes.find("IHDR") + 4;
        // Writes each number from its highest byte down: 5000 is 0x1388, so shifts of 24, 16, 8
        // and 0 give 00 00 13 88. The rest of the file still belongs to the 3 by 2 picture.
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<char>((c.width >> (24 - 8 * i)) & 0xFF);
            bytes[at + 4 + i] = static_cast<char>((c.height >> (24 - 8 * i)) & 0xFF);
        }
        const std::string path = (dir.Path() / "claims.png").string();
        // Each case reuses the same file name, hence the truncation. The unnamed stream closes at
        // the end of the statement, so the file is complete before it is loaded.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        uint8_t* pixels = nullptr;
        int32_t width = 0, height = 0;
        // Starts as true so that only a returned false can satisfy the check.
        bool loaded = true;
        const std::string printed = Printed([&] { loaded = Texture::LoadImage(path.c_str(), pixels, width, height); });
        EXPECT_FALSE(loaded) << c.width << " x " << c.height;
        EXPECT_EQ(pixels, nullptr);
        EXPECT_NE(printed.find(path + ": Texture: is not decoded (" + std::to_string(c.width) + " x " +
                               std::to_string(c.height) + " pixels, past the"),
                  std::string::npos)
            << printed;
        EXPECT_EQ(TestKit::CountLines(printed), 1) << printed;
    }
}

TEST(Texture, FailedLoadKeepsTheSizeOfThePictureBefore) {
    TempDir dir;
    const std::string path = TestKit::WritePng(dir, "rows.png", 3, 2, 4, Picture());
    Texture texture;
    texture.LoadFromFile(path.c_str());
    // The second load fails after a good one: the pixels are null but the size still reads 3 by 2,
    // so a size other than 0 does not mean that the last load succeeded.
    Printed([&] { texture.LoadFromFile((dir.Path() / "gone.png").c_str()); });
    EXPECT_EQ(texture.mWidth, 3);
    EXPECT_EQ(texture.mHeight, 2);
    EXPECT_EQ(texture.mPixels, nullptr);
}

TEST(Texture, NullPathDoesNothing) {
    Texture texture;
    // Unlike a missing file, which prints one line, a null path prints nothing.
    EXPECT_EQ(Printed([&] { texture.LoadFromFile(nullptr); }), "");
    EXPECT_EQ(texture.mWidth, 0);
}

TEST(Texture, PathsWithBackslashesAreOpened) {
    TempDir dir;
    // Makes the relative path below resolve inside the temporary directory. It is declared after
    // the directory and so is destroyed before it.
    TestKit::ScopedCwd cwd(dir.Path());
    TestKit::WritePng(dir, "data/Images/rows.png", 3, 2, 4, Picture());
    Texture texture;
    EXPECT_EQ(Printed([&] { texture.LoadFromFile(".\\data\\Images\\rows.png"); }), "");
    EXPECT_EQ(texture.mWidth, 3);
}

} // namespace
} // namespace ZEL
