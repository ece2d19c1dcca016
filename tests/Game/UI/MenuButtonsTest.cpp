// The menu buttons: the pointer over the box (edges count; a click is a press and a release over
// the same button), neighbour moves, the bound action, and each class's selected look.
#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Animation/SkeletonRenderable.h"
#include "Game/UI/AnimatedButtonComp.h"
#include "Game/UI/MapButtonComp.h"
#include "Game/UI/OutlineButtonComp.h"
#include "Game/UI/TextButtonComp.h"
#include "MenuKit.h"

namespace ZEL {
namespace {

using TestKit::MenuTest;

// A button of scale (2, 1) at the origin seen at one world unit a pixel.
struct EdgeCase {
    // A pointer position in world units, and whether the button should count as under it.
    float x, y;
    bool over;
};

// Scale (2, 1) about the origin gives half extents of 1 and 0.5, so the box runs from -1 to 1 in x
// and from -0.5 to 0.5 in y. The first row holds the centre and three corners, the second a point
// 0.01 beyond each side.
const EdgeCase kEdges[] = {
    {0.0f, 0.0f, true},   {1.0f, 0.5f, true},   {-1.0f, -0.5f, true}, {1.0f, -0.5f, true},
    {1.01f, 0.0f, false}, {0.0f, 0.51f, false}, {-1.01f, 0.0f, false}, {0.0f, -0.51f, false},
};

// The cases share one scene and run in order, so the first outside point also proves that leaving
// the box clears a selection made by the points before it.
TEST_F(MenuTest, ThePointerIsOverAButtonInsideItsBoxEdgesIncluded) {
    Space* main = AddSpace("Main");
    AddCamera(main);
    auto* button = AddButton<GenericButtonComp>(main, "Small", {}, ZEVec3(), ZEVec2(2.0f, 1.0f));
    StartScene();
    mManager->mEnabled = true;
    for (const EdgeCase& c : kEdges) {
        PointAt(c.x, c.y);
        // Moving the pointer changes nothing by itself: the hover flag, the selection and the
        // region are settled during the frame.
        Frame();
        EXPECT_EQ(mManager->mMouseOverButton, c.over) << c.x << ", " << c.y;
        // An id of -1 means that no button is selected.
        EXPECT_EQ(mManager->mSelectedId, c.over ? button->mId : -1) << c.x << ", " << c.y;
        EXPECT_EQ(button->mRenderable->mRegion, c.over ? "Fase2" : "Fase1") << c.x << ", " << c.y;
    }
}

TEST_F(MenuTest, AClickIsAPressAndAReleaseOverTheSameButton) {
    Space* main = AddSpace("Main");
    AddCamera(main);
    // Both buttons carry type 4, whose action clears the window's mRunning, so a click wrongly
    // accepted on either one shows up in the same flag. With the default scale of 100 by 50, A
    // covers x from -250 to -150 and B from 150 to 250.
    auto* a = AddButton<GenericButtonComp>(main, "A", {{"type", 4}}, ZEVec3(-200.0f, 0.0f, 0.0f));
    auto* b = AddButton<GenericButtonComp>(main, "B", {{"type", 4}}, ZEVec3(200.0f, 0.0f, 0.0f));
    StartScene();
    mManager->mEnabled = true;
    Window* window = GetSingleton<Window>();

    // First half: the press starts on A, is dragged across the gap and is let go on B.
    PointAt(-200.0f, 0.0f);
    SetMouseButton(2);
    Frame();
    EXPECT_EQ(mManager->mSelectedId, a->mId);
    // The frame before turned the fresh press (2) into a held button (1), so these frames must not
    // take it for a new press.
    Frames(3); // held
    // x = 0 lies between the boxes, 150 units from the nearer edge of both.
    PointAt(0.0f, 0.0f);
    Frame();
    EXPECT_EQ(mManager->mSelectedId, -1) << "A lost the selection when the pointer left it";
    EXPECT_EQ(a->mRenderable->mRegion, "Fase1");
    EXPECT_FALSE(mManager->mMouseOverButton);
    // B is selected on hover even though the button is still held from the press over A, so
    // selection alone must not count as half a click.
    PointAt(200.0f, 0.0f);
    Frame();
    EXPECT_EQ(mManager->mSelectedId, b->mId);
    SetMouseButton(0);
    Frame();
    EXPECT_TRUE(window->mRunning) << "pressed over A, released over B: nothing runs";

    // Second half: the pointer has stayed on B, so this press and the release after it make a
    // whole click.
    SetMouseButton(2);
    Frame();
    EXPECT_TRUE(window->mRunning) << "not while the button is down";
    SetMouseButton(0);
    Frame();
    EXPECT_FALSE(window->mRunning) << "pressed and released over B";
}

// A whole click is played over the button's centre, but mEnabled is never switched on here, so
// neither hover, selection nor action may follow.
TEST_F(MenuTest, AButtonIgnoresThePointerWhileTheMenusAreOff) {
    Space* main = AddSpace("Main");
    AddCamera(main);
    AddButton<GenericButtonComp>(main, "Off", {{"type", 4}});
    StartScene();
    PointAt(0.0f, 0.0f);
    SetMouseButton(2);
    Frame();
    SetMouseButton(0);
    Frame();
    EXPECT_FALSE(mManager->mMouseOverButton);
    EXPECT_EQ(mManager->mSelectedId, -1);
    EXPECT_TRUE(GetSingleton<Window>()->mRunning);
}

TEST_F(MenuTest, TypeBindsTheActionAndAButtonWithoutTypeIsBoundToPause) {
    Space* main = AddSpace("Main");
    auto* credits = AddButton<GenericButtonComp>(main, "Credits", {{"type", 33}});
    GameObject* object = AddObject(main, "Untyped");
    // Built by hand because AddButton fills in a default "type" and the four neighbours, which
    // would hide the missing keys.
    auto* untyped = object->AddComp<GenericButtonComp>();
    // FromJson gets an empty object; what it prints is kept so that the warning about the missing
    // key can be checked below.
    const std::string printed = TestKit::Printed([&] { untyped->FromJson(json::object()); });
    StartScene();
    EXPECT_EQ(credits->mAction, &ButtonManager::OpenCredits);
    EXPECT_EQ(untyped->mType, 0);
    EXPECT_EQ(untyped->mAction, &ButtonManager::Pause);
    EXPECT_EQ(untyped->mUp, -1);
    EXPECT_NE(printed.find("\"type\" is missing"), std::string::npos) << printed;
}

// The neighbour keys hold button ids, so the links depend on the order in which the buttons are
// made: Off must get id 1 and Elsewhere id 2. Keep that order when adding buttons here.
TEST_F(MenuTest, NeighbourMovesNeedAnEnabledNeighbourAndMayReachAPausedSpace) {
    Space* main = AddSpace("Main");
    Space* other = AddSpace("Other");
    auto* start = AddButton<GenericButtonComp>(main, "Start", {{"up", -1}, {"down", 1}, {"left", 2}, {"right", 9}});
    auto* off = AddButton<GenericButtonComp>(main, "Off", {});
    auto* elsewhere = AddButton<GenericButtonComp>(other, "Elsewhere", {});
    StartScene();
    off->SetEnabled(false);
    other->mPaused = true;
    mManager->mEnabled = true;
    // The moves are called directly on the button and no frame runs, so neither the pointer nor
    // the keys can alter the selection in between.
    mManager->SelectButton(start->mId);
    start->SelectUp();
    start->SelectDown();
    start->SelectRight();
    EXPECT_EQ(mManager->mSelectedId, start->mId) << "none, a disabled one, an id nobody has";
    EXPECT_EQ(start->mRenderable->mRegion, "Fase2");
    // Elsewhere sits in a paused space but is itself enabled, so the move succeeds, and the
    // selected look passes from one button to the other.
    start->SelectLeft();
    EXPECT_EQ(mManager->mSelectedId, elsewhere->mId);
    EXPECT_EQ(elsewhere->mRenderable->mRegion, "Fase2");
    EXPECT_EQ(start->mRenderable->mRegion, "Fase1");
}

TEST_F(MenuTest, OutlineTextAndTextSpaceButtonsOutlineTheirSpriteOrTheirChildsText) {
    Space* main = AddSpace("Main");
    auto* sprite = AddButton<OutlineButtonComp>(main, "Sprite", {{"space", "x"}});
    // The object's name matters here: a button called "BackButton" outlines its child's text,
    // while the one called "Sprite" outlines its own renderable.
    auto* back = AddButton<OutlineButtonComp>(main, "BackButton", {{"space", "x"}});
    TextRenderable* backText = AddLabel(back->mOwner);
    auto* bare = AddButton<OutlineButtonComp>(main, "BackButton", {{"space", "x"}});
    auto* text = AddButton<TextButtonComp>(main, "Text", {});
    TextRenderable* textLabel = AddLabel(text->mOwner);
    auto* textSpace = AddButton<TextSpaceButtonComp>(main, "TextSpace", {{"space", "y"}});
    TextRenderable* textSpaceLabel = AddLabel(textSpace->mOwner);
    StartScene();

    // A button paired with the renderable that should show its outline.
    struct LookCase {
        GenericButtonComp* button;
        Renderable* outlined;
    };
    const LookCase cases[] = {
        {sprite, sprite->mOwner->GetComp<Renderable>()},
        {back, backText},
        {text, textLabel},
        {textSpace, textSpaceLabel},
    };
    for (const LookCase& c : cases) {
        c.button->OnSelect();
        EXPECT_TRUE(c.outlined->mBlurEdge) << c.button->mOwner->mName;
        c.button->OnDeselect();
        EXPECT_FALSE(c.outlined->mBlurEdge) << c.button->mOwner->mName;
    }
    // The loop has shown that the label gets the outline, so this class reaches its text by
    // another way than mOutlineTarget, and its own sprite stays plain.
    EXPECT_EQ(textSpace->mOutlineTarget, nullptr) << "its outline target stays empty";
    EXPECT_FALSE(textSpace->mOwner->GetComp<Renderable>()->mBlurEdge);
    EXPECT_EQ(bare->mOutlineTarget, nullptr) << "a BackButton without a child";
    // Nothing is checked afterwards: the point is that selecting a button with a null outline
    // target returns normally.
    bare->OnSelect();
    EXPECT_EQ(textSpace->mSpaceName, "y");
}

TEST_F(MenuTest, AMapButtonAnnouncesItsDifficultyUnderItsSpaceOneWithoutTheKey) {
    Space* main = AddSpace("Main");
    GameObject* object = AddObject(main, "Level");
    object->AddComp<Renderable>();
    auto* map = object->AddComp<MapButtonComp>();
    // The keys leave out the difficulty, which is why 1 is expected below; Printed captures
    // whatever the reading reports.
    TestKit::Printed([&] { map->FromJson({{"type", 10}, {"up", -1}, {"down", -1}, {"left", -1}, {"right", -1}, {"map", "./data/jsons/NIVEL_1.json"}}); });
    StartScene();
    std::vector<int> shown;
    struct Shown {
        std::vector<int>* out;
        void On(showDifficulty* m) { out->push_back(m->mDifficulty); }
    } listener{&shown};
    // Subscribed to the button's own space, after the scene has started, so the list holds just
    // what OnSelect sends.
    Dispatcher()->Subscribe(main, &listener, &Shown::On);
    map->OnSelect();
    EXPECT_EQ(shown, std::vector<int>{1});
    EXPECT_TRUE(map->mLevelRenderable->mBlurEdge);
    EXPECT_EQ(map->mMap, "./data/jsons/NIVEL_1.json");

    // The action finds its map through the selected button, so the selection has to come before
    // the call.
    mManager->mEnabled = true;
    mManager->SelectButton(map->mId);
    mManager->FindAction(10)();
    EXPECT_EQ(mScene->mNextScene, "./data/jsons/NIVEL_1.json");
    EXPECT_TRUE(mScene->mHistory.empty()) << "a level empties the history";
}

TEST_F(MenuTest, AnAnimatedButtonPlaysHoveredAndIdleOnlyWhenItsSkeletonHasThem) {
    if (!LoadSkeletons())
        GTEST_SKIP() << "no OpenGL 3.3 context here";
    Space* main = AddSpace("Main");
    // Makes a button beside a skeleton component, whose keys are read before the button is added.
    auto make = [&](const char* name, const char* spine) {
        GameObject* object = AddObject(main, name);
        object->AddComp<SkeletonAnimComp>()->FromJson({{"my_spine", spine}, {"const_anim", false}});
        auto* button = object->AddComp<AnimatedButtonComp>();
        button->FromJson({{"type", 0}, {"up", -1}, {"down", -1}, {"left", -1}, {"right", -1}});
        return button;
    };
    auto* menu = make("Menu", "menu_button.spine");
    auto* other = make("Other", "door.spine");
    StartScene();
    // Names the animation on track 0, or gives an empty string when nothing plays there.
    auto playing = [](AnimatedButtonComp* button) {
        spine::TrackEntry* entry = button->mSkeleton->animation_state->getCurrent(0);
        return entry ? std::string(entry->getAnimation()->getName()) : std::string();
    };
    EXPECT_EQ(playing(menu), "idle");
    menu->OnSelect();
    EXPECT_EQ(playing(menu), "hovered");
    menu->OnDeselect();
    EXPECT_EQ(playing(menu), "idle");

    // This skeleton must keep whatever it was playing. The name has to be non-empty, or comparing
    // two empty strings would prove nothing.
    const std::string before = playing(other);
    ASSERT_FALSE(before.empty());
    other->OnSelect();
    other->OnDeselect();
    EXPECT_EQ(playing(other), before);
}

} // namespace
} // namespace ZEL
