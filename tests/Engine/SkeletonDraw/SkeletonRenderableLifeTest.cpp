// How the skeleton renderable comes and goes with the skeletal-animation component: the one
// renderable an object gets, its own model, made once, and what shutting down leaves.
#include "SkeletonKit.h"

#include <algorithm>

namespace ZEL {
namespace {

const ZEVec3 kAt(0, 0, 0);
const ZEVec2 kUnit(1, 1);

// A red square 30 units wide, centred on the origin. At kUnit scale it covers -15 to 15 on both
// axes, so a read at the object's own position shows plain red while it is drawn.
std::string OneSquare() {
    return SkeletonJson({SlotOf("square", "square", "ff0000ff")}, {{"square", {{"square", Square(0, 0, 30, 30)}}}});
}

// How many times the renderable stands in the graphics system's table for the space: 0 when it is
// not filed, 2 or more when it was filed again without being taken out. Only pointers are
// compared, so other objects' entries in the same space do not disturb the count.
size_t Filed(Graphics* graphics, Space* space, const Renderable* renderable) {
    const std::vector<Renderable*>& table = graphics->mRenderables[space];
    return static_cast<size_t>(std::count(table.begin(), table.end(), renderable));
}

TEST_F(SkeletonDrawTest, ObjectEndsWithOneSkeletonRenderableInPlaceOfASprite) {
    struct OwnerCase {
        const char* label;
        bool sprite;
        bool skeletonRenderable;
    };
    const OwnerCase cases[] = {
        {"nothing drawn yet", false, false},
        {"a plain sprite", true, false},
        {"a skeleton renderable of its own", false, true},
    };
    // One set of data serves all three objects; the fixture keeps it until TearDown has removed
    // the spaces.
    TResource<SpineData>* data = OwnSkeleton("owner", OneSquare());
    for (const OwnerCase& c : cases) {
        GameObject* object = AddObject(mSpace, c.label, kAt, kUnit);
        if (c.sprite)
            object->AddComp<Renderable>();
        // Kept so that the check below can tell a renderable that was taken over from one that was
        // replaced by a new one.
        SkeletonRenderable* own = c.skeletonRenderable ? object->AddComp<SkeletonRenderable>() : nullptr;
        auto* comp = object->AddComp<SkeletonAnimComp>();
        comp->my_spine = data;
        object->Initialize();

        // The lookup by the base type must find nothing even though a SkeletonRenderable, itself a
        // Renderable, is present. The dynamic_cast count that follows does include derived types,
        // so it would also catch a sprite left beside it.
        EXPECT_EQ(object->GetComp<Renderable>(), nullptr) << c.label;
        size_t renderables = 0;
        for (IComp* each : object->mComponents)
            renderables += dynamic_cast<Renderable*>(each) != nullptr;
        EXPECT_EQ(renderables, 1u) << c.label;
        SkeletonRenderable* renderable = object->GetComp<SkeletonRenderable>();
        ASSERT_NE(renderable, nullptr) << c.label;
        if (own) {
            EXPECT_EQ(renderable, own) << c.label;
        }
        EXPECT_EQ(renderable->mSkeletonAnim, comp) << c.label;
        EXPECT_EQ(renderable->mShaderProgram, GetResource<ShaderProgram>("TextureMap.shader")) << c.label;
        EXPECT_EQ(Filed(mGraphics, mSpace, renderable), 1u) << c.label;
        ASSERT_TRUE(renderable->mModel && renderable->mModel->mData) << c.label;
        EXPECT_EQ(renderable->mModel->mData->mVertices.size(), SkeletonRenderable::kModelVertices) << c.label;
    }
}

// AddSkeleton has already initialised the object once. The renderable is then initialised again,
// first directly and then through its owner.
TEST_F(SkeletonDrawTest, SecondInitializeKeepsTheModelAndTheOneTableEntry) {
    SkeletonAnimComp* comp = AddSkeleton(OwnSkeleton("twice", OneSquare()), kAt, kUnit);
    SkeletonRenderable* renderable = RenderableOf(comp);
    TResource<Model>* model = renderable->mModel;
    renderable->Initialize();
    comp->mOwner->Initialize();
    EXPECT_EQ(renderable->mModel, model);
    EXPECT_EQ(Filed(mGraphics, mSpace, renderable), 1u);
}

TEST_F(SkeletonDrawTest, RenderableReadNamingTheSharedQuadDrawsIntoItsOwnModel) {
    // As a scene file may hold it; were the quad written over, the sprite beside would lose its shape.
    WritePicture("Blue.png", 1, 1, {0, 0, 255, 255});
    // Covers x from -70 to -50 and y from -10 to 10: of the reads below, y = 8 lies just inside
    // its edge and y = 14 just outside, so a change of shape shows as well as a change of colour.
    AddPicture("Blue.png", ZEVec3(-60, 0, 0), ZEVec2(20, 20));
    GameObject* object = AddObject(mSpace, "Read", kAt, kUnit);
    auto* renderable = object->AddComp<SkeletonRenderable>();
    // Read before the animation component exists, so the shared quad is already named when
    // Initialize runs.
    renderable->FromJson({{"ModelResource", "Quad.model"},
                          {"ShaderProgramResource", "TextureMap.shader"},
                          {"AtlasResource", {{"Atlas", ""}, {"Region", ""}}},
                          {"TextureResource", "Default.png"}});
    auto* comp = object->AddComp<SkeletonAnimComp>();
    comp->my_spine = OwnSkeleton("read", OneSquare());
    object->Initialize();
    object->GetComp<TransformComp>()->Update();
    EXPECT_NE(renderable->mModel, GetResource<Model>("Quad.model"));
    // Two frames, because a sprite drawn before the skeleton in the first would show damage to the
    // shared quad only in the second.
    UpdatedFrame();
    UpdatedFrame();
    EXPECT_TRUE(Near(At(0, 0), Colour(kRed))) << Show(At(0, 0));
    EXPECT_TRUE(Near(At(-60, 0), Colour(kBlue))) << Show(At(-60, 0));
    EXPECT_TRUE(Near(At(-60, 8), Colour(kBlue))) << Show(At(-60, 8));
    EXPECT_TRUE(Near(At(-60, 14), kClear)) << Show(At(-60, 14));
}

TEST_F(SkeletonDrawTest, ShuttingTheAnimationDownTakesItsRenderableOffScreen) {
    SkeletonAnimComp* comp = AddSkeleton(OwnSkeleton("down", OneSquare()), kAt, kUnit);
    SkeletonRenderable* renderable = RenderableOf(comp);
    UpdatedFrame();
    // Without this the clear pixel after the shutdown would prove nothing.
    ASSERT_TRUE(Near(At(0, 0), Colour(kRed)));
    comp->Shutdown();
    // The component stays on the object, so the pointer can still be read; what it gives up is its
    // model and its place in the table.
    EXPECT_EQ(renderable->mModel, nullptr);
    EXPECT_EQ(Filed(mGraphics, mSpace, renderable), 0u);
    EXPECT_EQ(comp->skeleton, nullptr);
    UpdatedFrame();
    EXPECT_TRUE(Near(At(0, 0), kClear)) << Show(At(0, 0));
    // Drawn directly all the same, it has nothing to draw with and draws nothing.
    renderable->Render();
    // Shutting down again, as the object's deletion does, is harmless.
    comp->Shutdown();
    // Its model is already gone by now, so this is a repeated shutdown for the renderable too.
    renderable->Shutdown();
    // Only the animation component is initialised here; the renderable has to come back through
    // it.
    comp->Initialize();
    UpdatedFrame();
    EXPECT_TRUE(Near(At(0, 0), Colour(kRed))) << "set up again: " << Show(At(0, 0));
}

} // namespace
} // namespace ZEL
