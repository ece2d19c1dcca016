#pragma once
// What the sprite and text tests share: the frame fixture of the graphics tests (a hidden
// window, the graphics system over a copy of the data tree, one pixel a world unit with the
// origin at the window's centre), pictures, atlases and fonts of the test's own written into that
// copy and registered, and sprites and texts built on objects as the scene reader builds them.
#include "Engine/Core/JsonRead.h"
#include "Engine/Graphics/Components/TextRenderable.h"
#include "Engine/Graphics/FontInfo.h"
#include "Engine/Graphics/FrameKit.h"
#include "Engine/Graphics/Texture.h"
#include "Engine/Graphics/TextureAtlas.h"
#include "Engine/Textures/PictureFiles.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace ZEL {

// RGBA texels, rows top first, as picture files hold them.
using Texels = std::vector<unsigned char>;

inline const Rgba kClear = {0, 0, 0, 255};

class SpriteTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        if (!mStarted)
            return;
        mSpace = AddSpace("Main", 10);
        mCamera = AddCamera(mSpace);
    }

    // Writes a file below ./data/Test/ and registers it without loading it; its path.
    std::string WriteDataFile(const std::string& name, const std::string& content) {
        const std::filesystem::path path = std::filesystem::path("./data/Test") / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return Registered(path.string());
    }

    // Writes the RGBA picture as a PNG below ./data/Test/ and registers it; its path.
    std::string WritePicture(const std::string& name, int width, int height, const Texels& texels) {
        return Registered(TestKit::WritePng(std::filesystem::path("./data/Test") / name, width, height, 4, texels));
    }

    // Registers the file without loading it; its path.
    static std::string Registered(const std::string& path) {
        GetSingleton<ResourceManager>()->LoadResource(path.c_str(), false, true);
        return path;
    }

    // An object of the space with a renderable, filled by the setter before Initialize, its world
    // transform already computed.
    template <class T = Renderable>
    T* AddDrawn(const ZEVec3& position, const ZEVec2& scale, float rotation, const std::function<void(T&)>& fill) {
        GameObject* object = AddObject(mSpace, "Drawn", position, scale);
        object->GetComp<TransformComp>()->mLocal.mRotation = rotation;
        T* drawn = object->AddComp<T>();
        fill(*drawn);
        object->Initialize();
        object->GetComp<TransformComp>()->Update();
        return drawn;
    }

    Renderable* AddPicture(const char* texture, const ZEVec3& position, const ZEVec2& scale, float rotation = 0.0f) {
        return AddDrawn<Renderable>(position, scale, rotation,
                                    [&](Renderable& r) { r.mTexture = GetResource<Texture>(texture); });
    }

    Renderable* AddRegion(const char* atlas, const char* region, const ZEVec3& position, const ZEVec2& scale) {
        return AddDrawn<Renderable>(position, scale, 0.0f, [&](Renderable& r) {
            r.mAtlas = GetResource<TextureAtlas>(atlas);
            r.mRegion = region;
        });
    }

    // A child object of the parent with a text component, initialised but not started.
    TextRenderable* AddText(GameObject* parent, const char* font) {
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        object->mName = "Text";
        object->AddComp<TransformComp>();
        parent->AddChild(object, true);
        auto* text = object->AddComp<TextRenderable>();
        if (font) {
            text->mFont = GetResource<FontInfo>((std::string(font) + ".font").c_str());
            text->mTexture = GetResource<Texture>((std::string(font) + ".png").c_str());
        }
        object->Initialize();
        return text;
    }

    // A frame with the space's transforms brought up to date first, as the main loop has them.
    void UpdatedFrame() {
        mSpace->Update();
        Frame();
    }

    // Window pixel of the world point, with the camera at the origin one pixel a unit.
    Rgba At(float x, float y) const { return WindowColor(kWidth / 2 + static_cast<int>(x), kHeight / 2 + static_cast<int>(y)); }

    Space* mSpace = nullptr;
    Camera* mCamera = nullptr;
};

} // namespace ZEL
