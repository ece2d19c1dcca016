// The shipped splash and menu scenes drawn as the game draws them: the logo screens show their
// pictures, and the main menu its sky, its panel and its title text over its buttons.
#include "Engine/Graphics/FrameKit.h"
#include "Engine/Logic/LogicSystem.h"
#include "SpriteKit.h"

#include <stb_image.h>

#include <algorithm>
#include <memory>

namespace ZEL {
namespace {

using ShippedScenesTest = FrameTest;

// A picture file decoded, rows top first.
struct Picture {
    explicit Picture(const std::string& path) { mTexels.reset(stbi_load(path.c_str(), &mWidth, &mHeight, nullptr, 4)); }
    // The colour over the opaque black clear of the cameras.
    Rgba Over(int x, int y) const {
        const unsigned char* t = mTexels.get() + (static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 4;
        return {t[0] * t[3] / 255, t[1] * t[3] / 255, t[2] * t[3] / 255, 255};
    }
    struct Free {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    std::unique_ptr<unsigned char, Free> mTexels;
    int mWidth = 0;
    int mHeight = 0;
};

class SceneView : public ShippedScenesTest {
protected:
    // The menus' own components and their music, as start-up registers them.
    void SetUp() override {
        ShippedScenesTest::SetUp();
        if (!mStarted)
            return;
        GetSingleton<LogicSystem>()->Initialize();
        GetSingleton<ZELAudioSystem>()->Initialize();
    }

    // Loads, starts and draws the scene as the scene switch does; the text keys get the texts of
    // the first language of the language table first.
    void Show(const char* name) {
        ASSERT_TRUE(mScene->LoadFile(std::string("./data/jsons/") + name + ".json"));
        const json languages = json::parse(TestKit::ReadFile("./data/jsons/Languages.json"));
        const json& texts = languages.begin().value();
        for (auto& [space, list] : mGraphics->mTextRenderables)
            for (TextRenderable* text : list)
                if (texts.contains(text->mIdentifier)) {
                    const std::string narrow = texts[text->mIdentifier].get<std::string>();
                    text->SetText(std::u16string(narrow.begin(), narrow.end()), false);
                }
        for (Space* space : mScene->mSpaces)
            space->Start();
        mGraphics->SwitchCameras(false);
        for (Space* space : mScene->mSpaces)
            space->Update();
        Frame();
    }

    // The window pixel over the world point of the 1280 by 720 layout.
    Rgba WorldColor(float x, float y) const {
        return WindowColor(static_cast<int>(x / 1280.0f * kWidth + kWidth / 2.0f),
                           static_cast<int>(y / 720.0f * kHeight + kHeight / 2.0f));
    }

    // Whether the window shows the picture, drawn over the rectangle centred on the world point,
    // at the given world point: some texel next to the one under it matches.
    bool ShowsPicture(const Picture& picture, float cx, float cy, float w, float h, float x, float y) const {
        const Rgba got = WorldColor(x, y);
        const int px = static_cast<int>((x - cx + w / 2) / w * picture.mWidth);
        const int py = static_cast<int>((cy + h / 2 - y) / h * picture.mHeight);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int tx = std::clamp(px + dx, 0, picture.mWidth - 1);
                const int ty = std::clamp(py + dy, 0, picture.mHeight - 1);
                if (Near(got, picture.Over(tx, ty), 6))
                    return true;
            }
        return false;
    }
};

TEST_F(SceneView, LogoScreensShowTheirPictures) {
    struct LogoCase {
        const char* scene;
        const char* picture;
    };
    for (const LogoCase& c : {LogoCase{"Disclaimer_ZR", "./data/Images/Splash_ZR.png"},
                              LogoCase{"Disclaimer_Team", "./data/Images/Splash_Team.png"}}) {
        const char* name = c.scene;
        Show(name);
        const Picture logo(c.picture);
        ASSERT_GT(logo.mWidth, 0) << name;
        int distinct = 0;
        Rgba previous = {-1, -1, -1, -1};
        for (float y = -270; y <= 270; y += 45)
            for (float x = -500; x <= 500; x += 40) {
                EXPECT_TRUE(ShowsPicture(logo, 0, 0, 1024, 576, x, y)) << name << " at " << x << ", " << y << ": "
                                                                     << ZEL::Show(WorldColor(x, y));
                distinct += WorldColor(x, y) != previous;
                previous = WorldColor(x, y);
            }
        EXPECT_GT(distinct, 20) << name << ": the picture is not one flat colour";
        // The logo is 1024 by 576 of the 1280 by 720 view: the margins keep the clear colour.
        EXPECT_TRUE(Near(WorldColor(-600, 0), {0, 0, 0, 255})) << name;
        EXPECT_TRUE(Near(WorldColor(0, 330), {0, 0, 0, 255})) << name;
    }
}

TEST_F(SceneView, MainMenuShowsTheSkyThePanelAndTheTitleText) {
    Show("MainMenu");
    const Picture sky("./data/Images/Background_Sky.png");
    const Picture panel("./data/Images/Menu_Panel.png");
    for (ZEVec2 p : {ZEVec2(-600, 330), ZEVec2(600, -330), ZEVec2(-400, 0), ZEVec2(0, 250)})
        EXPECT_TRUE(ShowsPicture(sky, 0, 0, 1280, 720, p.x, p.y)) << p.x << ", " << p.y << ": " << ZEL::Show(WorldColor(p.x, p.y));
    // The panel around the title and the buttons.
    for (ZEVec2 p : {ZEVec2(-200, -100), ZEVec2(-180, -40), ZEVec2(200, -150), ZEVec2(-230, 150)})
        EXPECT_TRUE(ShowsPicture(panel, 0, -10, 512, 360, p.x, p.y)) << p.x << ", " << p.y << ": " << ZEL::Show(WorldColor(p.x, p.y));

    // The title's ink, dark brown, lies in the band its offsets give it and nowhere else.
    const Rgba ink = {64, 32, 16, 255};
    int inBand = 0;
    int elsewhere = 0;
    for (int wy = 0; wy < kHeight; ++wy)
        for (int wx = 0; wx < kWidth; ++wx) {
            if (!Near(WindowColor(wx, wy), ink, 10))
                continue;
            const float x = (wx + 0.5f - kWidth / 2.0f) * 1280.0f / kWidth;
            const float y = (wy + 0.5f - kHeight / 2.0f) * 720.0f / kHeight;
            (x > -204 && x < 204 && y > 70 && y < 160 ? inBand : elsewhere)++;
        }
    EXPECT_GT(inBand, 300);
    EXPECT_EQ(elsewhere, 0);
}

} // namespace
} // namespace ZEL
