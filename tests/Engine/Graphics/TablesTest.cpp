// The per-space tables: their order by depth, the background plane, the blur list and the
// entries of removed renderables and spaces.
#include "Engine/App/Scene.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Graphics/Components/TextRenderable.h"
#include "Engine/Graphics/Graphics.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZEL {
namespace {

// Gives each test a space and the graphics singleton. The fixture owns the renderables with their
// owners and transforms, while the tables are given plain pointers to them.
class TablesTest : public testing::Test {
protected:
    void SetUp() override {
        mSpace = GetSingleton<Factory>()->Create<Space>();
        mGraphics = GetSingleton<Graphics>();
    }
    // RemoveSpace comes before the delete, while the pointer used as key is still valid. The blur
    // list is cleared separately because RemoveSpace leaves it alone. The renderables are fixture
    // members and outlive this function, so the tables are emptied while their entries still
    // exist.
    void TearDown() override {
        mGraphics->RemoveSpace(mSpace);
        mGraphics->mBlurList.clear();
        delete mSpace;
        DeleteSingletons();
    }

    // A renderable at depth z whose owner sits in the space; not filed anywhere yet.
    template <class T = Renderable>
    T* Make(float z) {
        auto owner = std::make_unique<GameObject>();
        owner->mSpace = mSpace;
        auto transform = std::make_unique<TransformComp>();
        transform->mWorld.mPosition.z = z;
        auto item = std::make_unique<T>();
        item->mOwner = owner.get();
        item->mTransform = transform.get();
        // Taken before the move below, which leaves item empty. The object stays where it is when
        // the vectors grow, because they hold pointers to it.
        T* made = item.get();
        mOwners.push_back(std::move(owner));
        mTransforms.push_back(std::move(transform));
        mItems.push_back(std::move(item));
        return made;
    }

    Space* mSpace = nullptr;
    Graphics* mGraphics = nullptr;
    // Members are destroyed in reverse order, so the renderables go first, then the transforms and
    // owners they point to.
    std::vector<std::unique_ptr<GameObject>> mOwners;
    std::vector<std::unique_ptr<TransformComp>> mTransforms;
    std::vector<std::unique_ptr<Renderable>> mItems;
};

// Adds depths 5, 1, 3, 3 to each table and expects 1, 3, 3, 5. The two entries at 3 show the tie
// rule: the normal and alpha tables put the earlier one first, the background and text tables the
// later one.
TEST_F(TablesTest, TablesKeepAscendingDepthAndPlaceTiesAsEachTableDoes) {
    struct TieCase {
        const char* table;
        bool laterFirst;
    };
    const TieCase cases[] = {{"normal", false}, {"alpha", false}, {"background", true}, {"text", true}};
    for (const TieCase& c : cases) {
        const std::string table = c.table;
        std::vector<Renderable*> added;
        for (float z : {5.0f, 1.0f, 3.0f, 3.0f}) {
            Renderable* r = table == "text" ? Make<TextRenderable>(z) : Make(z);
            // Has to be set before AddRenderable, which chooses between the normal and the alpha
            // table by this flag.
            r->mAlphaRender = table == "alpha";
            if (table == "background")
                mGraphics->AddBackgroundRenderable(mSpace, r);
            else if (table == "text")
                mGraphics->AddTextRenderable(mSpace, static_cast<TextRenderable*>(r));
            else
                mGraphics->AddRenderable(mSpace, r);
            added.push_back(r);
        }
        // The text table holds TextRenderable pointers, so they are copied one by one into a list
        // of the base type that can be compared with the expected one.
        std::vector<Renderable*> listed;
        if (table == "text") {
            for (TextRenderable* t : mGraphics->mTextRenderables[mSpace])
                listed.push_back(t);
        } else {
            auto& tables = table == "background" ? mGraphics->mBackgroundRenderables
                           : table == "alpha"    ? mGraphics->mAlphaRenderables
                                                 : mGraphics->mRenderables;
            listed = tables[mSpace];
        }
        Renderable* firstTie = c.laterFirst ? added[3] : added[2];
        Renderable* secondTie = c.laterFirst ? added[2] : added[3];
        EXPECT_EQ(listed, (std::vector<Renderable*>{added[1], firstTie, secondTie, added[0]})) << c.table;
        // Empties the tables for the next case. The renderables themselves live on in the fixture
        // until the test ends.
        mGraphics->RemoveSpace(mSpace);
    }
}

// The depth of a new entry does not itself lower the plane: adding -10 leaves it at -7. It reaches
// -10 once -20 is added and is compared with the entry at -10, and -20 is not reached even after a
// further entry at 30.
TEST_F(TablesTest, BackgroundPlaneSinksOnlyToTheDepthsOfComparedEntries) {
    for (int i = 0; i < 3; ++i)
        mGraphics->AddBackgroundRenderable(mSpace, Make(0));
    mGraphics->AddBackgroundRenderable(mSpace, Make(-10));
    EXPECT_EQ(mGraphics->mZPlace, -7.0f);
    mGraphics->AddBackgroundRenderable(mSpace, Make(-20));
    EXPECT_EQ(mGraphics->mZPlace, -10.0f);
    mGraphics->AddBackgroundRenderable(mSpace, Make(30));
    EXPECT_EQ(mGraphics->mZPlace, -10.0f) << "the plane never rises";
}

// mBlurListed is what keeps a second add from listing the renderable twice. Removal has to clear
// it, otherwise the add at the end would take the renderable for listed and leave it out.
TEST_F(TablesTest, BlurEdgeRenderableIsListedOnceAndAgainAfterItReturns) {
    Renderable* r = Make(0);
    r->mBlurEdge = true;
    mGraphics->AddRenderable(mSpace, r);
    mGraphics->AddRenderable(mSpace, r);
    EXPECT_EQ(mGraphics->mBlurList, (std::vector<Renderable*>{r}));
    EXPECT_EQ(mGraphics->mRenderables[mSpace].size(), 2u) << "nothing prevents a duplicate table entry";
    mGraphics->RemoveRenderable(mSpace, r);
    EXPECT_TRUE(mGraphics->mBlurList.empty());
    EXPECT_FALSE(r->mBlurListed);
    mGraphics->AddRenderable(mSpace, r);
    EXPECT_EQ(mGraphics->mBlurList, (std::vector<Renderable*>{r}));
}

TEST_F(TablesTest, RemovedRenderableLeavesTheBlurListEvenWhenItsAlphaFlagChanged) {
    Renderable* r = Make(0);
    r->mBlurEdge = true;
    mGraphics->AddRenderable(mSpace, r);
    // The renderable was filed in the normal table, but its flag now points to the alpha table.
    // Leaving the blur list must therefore not depend on finding the entry in the table that the
    // flag names.
    r->mAlphaRender = true;
    mGraphics->RemoveRenderable(mSpace, r);
    EXPECT_TRUE(mGraphics->mBlurList.empty()) << "a deleted renderable would stay in the list walked every frame";
}

TEST_F(TablesTest, RemovingASpaceForgetsItsCamerasTileMapAndTablesButNotTheBlurList) {
    Renderable* r = Make(0);
    r->mBlurEdge = true;
    mGraphics->AddRenderable(mSpace, r);
    mGraphics->AddBackgroundRenderable(mSpace, Make(0));
    mGraphics->mCameras[mSpace];
    mGraphics->RemoveSpace(mSpace);
    // count is used because looking up with [] would create the entry whose absence is being
    // checked.
    EXPECT_EQ(mGraphics->mRenderables.count(mSpace), 0u);
    EXPECT_EQ(mGraphics->mBackgroundRenderables.count(mSpace), 0u);
    EXPECT_EQ(mGraphics->mCameras.count(mSpace), 0u);
    EXPECT_EQ(mGraphics->GetTileMap(mSpace), nullptr);
    EXPECT_EQ(mGraphics->GetTileMap(nullptr), nullptr);
    // The renderable outlives its space in this list; it takes RemoveRenderable, or the clear in
    // TearDown, to drop it.
    EXPECT_EQ(mGraphics->mBlurList, (std::vector<Renderable*>{r}));
}

} // namespace
} // namespace ZEL
