#pragma once
// What the skeleton drawing tests share: the sprite fixture (a hidden window, the graphics system
// over a copy of the data tree, one pixel a world unit with the origin at the window's centre),
// skeletons of the test's own written into that copy and read at scale 1, and objects carrying a
// SkeletonAnimComp as the scene reader builds them.
#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Animation/SkeletonRenderable.h"
#include "Engine/Animation/SpineData.h"
#include "Engine/Core/FRC.h"
#include "Engine/Sprites/SpriteKit.h"

#include <memory>
#include <string>
#include <vector>

namespace ZEL {

// A page of one white texel region ("white", 4 by 4 texels) and one half-transparent white one
// ("glass"), for skeletons whose slots show plain colours.
inline const char* const kTestAtlas = "plain.png\n"
                                      "size: 8, 4\n"
                                      "filter: Nearest, Nearest\n"
                                      "white\n"
                                      "  xy: 0, 0\n"
                                      "  size: 4, 4\n"
                                      "glass\n"
                                      "  xy: 4, 0\n"
                                      "  size: 4, 4\n";

class SkeletonDrawTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        if (!mStarted)
            return;
        Texels texels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                texels.insert(texels.end(), {255, 255, 255, static_cast<unsigned char>(x < 4 ? 255 : 128)});
        WritePicture("Skeletons/plain.png", 8, 4, texels);
        WriteUnregistered("Skeletons/plain.atlas", kTestAtlas);
    }
    void TearDown() override {
        if (mStarted) {
            // The objects go first: their skeletons point into the data.
            mScene->RemoveSpaces();
            mOwnData.clear();
        }
        SpriteTest::TearDown();
    }

    // Writes a file below ./data/Test/ that only a skeleton reads, so the resource manager never
    // hears of it; its path.
    static std::string WriteUnregistered(const std::string& name, const std::string& content) {
        const std::filesystem::path path = std::filesystem::path("./data/Test") / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    // Skeleton data read from the JSON text over the test atlas at scale 1, held by the test.
    TResource<SpineData>* OwnSkeleton(const std::string& name, const std::string& skeletonJson) {
        const std::string json = WriteUnregistered("Skeletons/" + name + ".json", skeletonJson);
        auto handle = std::make_unique<TResource<SpineData>>();
        handle->mName = name + ".spine";
        auto* data = new SpineData();
        data->Load(json.c_str(), "./data/Test/Skeletons/plain.atlas");
        handle->SetData(data, false);
        mOwnData.push_back(std::move(handle));
        return mOwnData.back().get();
    }

    // An object of the space showing the skeleton, initialised, posed and with its world
    // transform computed. With an animation name it loops that animation.
    SkeletonAnimComp* AddSkeleton(TResource<SpineData>* data, const ZEVec3& position, const ZEVec2& scale,
                                  const char* animation = nullptr) {
        GameObject* object = AddObject(mSpace, "Skeleton", position, scale);
        SkeletonAnimComp* comp = object->AddComp<SkeletonAnimComp>();
        comp->my_spine = data;
        comp->const_anim = animation != nullptr;
        comp->my_anim = animation ? animation : "";
        object->Initialize();
        object->GetComp<TransformComp>()->Update();
        Advance(comp, 0.0);
        return comp;
    }

    // Moves the animation on by the given seconds, as one frame of that length does.
    static void Advance(SkeletonAnimComp* comp, double seconds) {
        GetSingleton<FRC>()->mFrameTime = seconds;
        comp->Update();
    }

    static SkeletonRenderable* RenderableOf(const SkeletonAnimComp* comp) {
        return comp->mOwner->GetComp<SkeletonRenderable>();
    }

    // The window pixel under a point of the skeleton's own space, for an object at `position`
    // scaled by `scale` and not turned.
    Rgba AtSkeletonPoint(float x, float y, const ZEVec3& position, float scale) const {
        return At(position.x + x * scale, position.y + y * scale);
    }

    // Every window pixel, row by row from the bottom.
    std::vector<Rgba> WindowPicture() const {
        std::vector<Rgba> picture;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                picture.push_back(WindowColor(x, y));
        return picture;
    }

    std::vector<std::unique_ptr<TResource<SpineData>>> mOwnData;
};

// Skeleton JSON of one root bone and the given slots and skin attachments; each slot is
// {"name", "bone": "root", "attachment"[, "color"]}.
inline std::string SkeletonJson(const std::vector<json>& slots, const json& attachments,
                                const json& animations = json::object()) {
    json skeleton = {{"bones", json::array({{{"name", "root"}}})},
                     {"slots", json(slots)},
                     {"skins", json::array({{{"name", "default"}, {"attachments", attachments}}})},
                     {"animations", animations}};
    return skeleton.dump();
}

// A region attachment of the test atlas centred on (x, y), w by h units.
inline json Square(float x, float y, float w, float h, const char* region = "white") {
    return {{"path", region}, {"x", x}, {"y", y}, {"width", w}, {"height", h}};
}

inline json SlotOf(const char* name, const char* attachment, const char* colour = nullptr) {
    json slot = {{"name", name}, {"bone", "root"}, {"attachment", attachment ? json(attachment) : json(nullptr)}};
    if (colour)
        slot["color"] = colour;
    return slot;
}

// A clipping polygon, the axis-aligned rectangle from (x0, y0) to (x1, y1), ending at `end`.
inline json ClipRect(float x0, float y0, float x1, float y1, const char* end) {
    return {{"type", "clipping"}, {"end", end}, {"vertices", {x0, y0, x1, y0, x1, y1, x0, y1}}};
}

} // namespace ZEL
