// The camera controller: its announcement, following its player with the offsets, the right
// stick's look offset, what a camera trigger's message does to its view and offsets, its file keys,
// and a controller without its camera.
#include "Engine/App/Scene.h"
#include "Game/Flow/CameraController.h"
#include "Game/Flow/CameraTrigger.h"
#include "Game/Player/PlayerKit.h"
#include "Support/VirtualPad.h"

#include <cmath>

namespace ZEL {
namespace {

using namespace PlayerKit;
using TestKit::CountLines;
using TestKit::Printed;

// What the controllers announce under the scene.
struct Announcements {
    // Listens under the scene for both kinds of announcement. The type of each handler's parameter
    // tells the dispatcher which message it is for.
    Announcements() {
        Dispatcher()->Subscribe(GetSingleton<Scene>(), this, &Announcements::OnPlayerCamera);
        Dispatcher()->Subscribe(GetSingleton<Scene>(), this, &Announcements::OnEditorCamera);
    }
    // The dispatcher was given a pointer to this object, which lives on the test's stack, so it
    // has to be withdrawn before the test body ends.
    ~Announcements() {
        Dispatcher()->Unsubscribe(GetSingleton<Scene>(), &Announcements::OnPlayerCamera);
        Dispatcher()->Unsubscribe(GetSingleton<Scene>(), &Announcements::OnEditorCamera);
    }
    // Copies out the index and the camera object, since only those are compared and the message
    // itself need not outlive the call.
    void OnPlayerCamera(playerCameraCreated* message) { mPlayer.push_back({message->mPlayerIndex, message->mCamera}); }
    void OnEditorCamera(editorCameraCreated* message) { mEditor.push_back(message->mCamera); }
    std::vector<std::pair<int32_t, GameObject*>> mPlayer;
    std::vector<GameObject*> mEditor;
};

class CameraControllerTest : public PlayerTest {
protected:
    // A camera object at (x, y) with a view of the given size and a controller read from keys.
    cameraController* AddController(const json& keys, ZEVec2 at = ZEVec2(0, 0), ZEVec2 view = ZEVec2(24, 9),
                                    bool withCamera = true) {
        GameObject* object = AddObject(Main(), "Camera", ZEVec3(at, 20), ZEVec2(1, 1));
        if (withCamera)
            object->AddComp<Camera>();
        // The keys are read before the object begins, so the controller starts with its index and
        // editor flag already set. The view is set after that, so each test starts from exactly
        // the size it asked for.
        auto* controller = object->AddComp<cameraController>();
        controller->FromJson(keys);
        Begin(object);
        if (Camera* camera = object->GetComp<Camera>())
            camera->mViewRect = view;
        return controller;
    }

    static ZEVec2 At(const cameraController* controller) {
        // Reads the local position, which is the one the controller moves, and drops z.
        const ZEVec3& p = controller->mOwner->GetComp<TransformComp>()->mLocal.mPosition;
        return ZEVec2(p.x, p.y);
    }

    // A player standing on a floor whose top is at 0.
    Player* StandingPlayer(int index, float x) {
        // The floor is made on first use and shared by later players of the same test. Each test
        // has its own fixture, so the pointer starts out null again.
        if (!mFloor)
            mFloor = AddFloor(0.0f, -50.0f, 50.0f);
        return Begun(index == 0 ? "player1" : "player2", PlayerJson(index, 0), ZEVec2(x, 0.0f));
    }

    static ZEVec2 Feet(const Player* player) {
        // Takes the world position here, in contrast to At. For a player standing on the floor its
        // y is close to 0.
        const ZEVec3& p = TransformOf(player)->mWorld.mPosition;
        return ZEVec2(p.x, p.y);
    }

    GameObject* mFloor = nullptr;
};

TEST_F(CameraControllerTest, FirstFrameAnnouncesTheCameraOnceBeforeAnyPlayerIsKnown) {
    Announcements heard;
    cameraController* player = AddController({{"editor?", false}, {"Index", 1}});
    cameraController* editor = AddController({{"editor?", true}});
    // Both controllers have begun by now, but the announcement waits for the first step, so a
    // listener that begins later in the same frame's setup can still hear it.
    EXPECT_TRUE(heard.mPlayer.empty() && heard.mEditor.empty()) << "nothing is announced at Start";
    Step();
    ASSERT_EQ(heard.mPlayer.size(), 1u);
    EXPECT_EQ(heard.mPlayer[0].first, 1);
    EXPECT_EQ(heard.mPlayer[0].second, player->mOwner);
    EXPECT_EQ(heard.mEditor, std::vector<GameObject*>{editor->mOwner});
    // Further frames must not repeat the announcement.
    Step(3);
    EXPECT_EQ(heard.mPlayer.size(), 1u);
    EXPECT_EQ(heard.mEditor.size(), 1u);
}

TEST_F(CameraControllerTest, CameraSettlesEightRightOfAndTwoAndAHalfAboveItsPlayer) {
    cameraController* controller = AddController({{"editor?", false}, {"Index", 1}}, ZEVec2(-3, 4));
    // Same place and same keys apart from the index. No player of index 0 exists, so this camera
    // must not move at all, which is why its position is compared exactly.
    cameraController* other = AddController({{"editor?", false}, {"Index", 0}}, ZEVec2(-3, 4));
    Player* followed = StandingPlayer(1, 5.0f);
    // The camera closes in on its goal over many frames, so the test gives it 240 before comparing
    // within a hundredth. With the player at x = 5 it ends near (13, 2.5).
    Step(240);
    const ZEVec2 feet = Feet(followed);
    EXPECT_NEAR(At(controller).x, feet.x + 8.0f, 1e-2);
    EXPECT_NEAR(At(controller).y, feet.y + 2.5f, 1e-2);
    EXPECT_EQ(controller->mTarget, TransformOf(followed));
    EXPECT_EQ(other->mTarget, nullptr) << "no player of index 0";
    EXPECT_TRUE(At(other).x == -3.0f && At(other).y == 4.0f);
    // Following changes x and y only. The depth stays at the 20 that AddController gave it.
    EXPECT_EQ(controller->mOwner->GetComp<TransformComp>()->mLocal.mPosition.z, 20.0f);
}

TEST_F(CameraControllerTest, RightStickShiftsTheOffsetEightFromTheNextFrame) {
    TestKit::VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << "SDL gave no virtual controller";
    cameraController* controller = AddController({{"editor?", false}, {"Index", 0}});
    Player* followed = StandingPlayer(0, 2.0f);
    Step(240);
    const ZEVec2 settled = At(controller);
    EXPECT_NEAR(settled.x, Feet(followed).x + 8.0f, 1e-2);

    // 32767 is the largest value an SDL axis can report, the stick pushed fully to the right.
    pad.SetStick(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    Step();
    // The value is taken from Input instead of being assumed to be 1, and the expected offsets are
    // computed from it.
    const float stick = GetSingleton<Input>()->GamepadRightStick(0).x;
    ASSERT_GT(stick, 0.99f);
    // The stick is scaled by 8 and added to the base of 8, so a full push gives an offset of about
    // 16.
    EXPECT_NEAR(controller->mOffset.x, 8.0f + 8.0f * stick, 1e-5);
    EXPECT_EQ(controller->mOffset.y, 0.0f) << "a stick at rest on y adds nothing";
    // Within a frame the controller moves first and reads the stick afterwards, so a new offset
    // takes effect one frame late.
    EXPECT_NEAR(At(controller).x, settled.x, 1e-2) << "the frame that reads the stick still moves by the old offset";
    Step();
    EXPECT_GT(At(controller).x, settled.x + 0.5f) << "the next frame heads for the new offset";
    Step(240);
    EXPECT_NEAR(At(controller).x, Feet(followed).x + 8.0f + 8.0f * stick, 1e-2);

    pad.SetStick(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    Step();
    // The offset returns to exactly 8, because it is worked out from the base in each frame and
    // not added to the previous frame's value.
    EXPECT_EQ(controller->mOffset.x, 8.0f);
}

TEST_F(CameraControllerTest, TriggerMessagesSetTheViewAndScaleTheOffsetsByTheZoom) {
    // The ratio is the new view size over the old one along the side that the message names, and
    // it scales the offsets and the dead zone. The last flag tells whether the camera is put at
    // the trigger's position.
    struct TriggerCase {
        const char* label;
        CameraTriggerActivated message;
        bool editorCamera;
        ZEVec2 viewBefore;
        ZEVec2 window;
        ZEVec2 view;
        float ratio;
        bool moved;
    };
    // The position and offset are the same in every message, so the checks below can use 5, 6, 1
    // and 2 directly.
    auto message = [](int32_t index, bool active, bool byHeight, float width, float height, bool fixed) {
        CameraTriggerActivated m;
        m.mPlayerIndex = index;
        m.mActive = active;
        m.mByHeight = byHeight;
        m.mWidth = width;
        m.mHeight = height;
        m.mFixed = fixed;
        m.mPosition = ZEVec3(5, 6, 0);
        m.mOffset = ZEVec2(1, 2);
        return m;
    };
    const ZEVec2 window(320, 240);
    const ZEVec2 view(24, 9);
    // An ordinary camera has the shape of half the window's height, 320 by 120. A width of 12
    // therefore gives a height of 12 x 120 / 320 = 4.5, and a height of 3 gives a width of 8. The
    // editor's camera uses 320 by 240, so 12 gives 9. A requested side of 0 is raised to 1 for the
    // view, but the ratio is still taken from the 0. Where the old view or the window has no size,
    // the ratio stays 1.
    const TriggerCase cases[] = {
        {"the other player's index", message(1, true, false, 12, 1, true), false, view, window, view, 1, false},
        {"an inactive message", message(0, false, false, 12, 1, true), false, view, window, view, 1, false},
        {"by width, half the view", message(0, true, false, 12, 1, false), false, view, window, {12, 4.5f}, 0.5f,
         false},
        {"width 0", message(0, true, false, 0, 1, false), false, view, window, {1, 0.375f}, 0, false},
        {"by height, a third", message(0, true, true, 5, 3, false), false, view, window, {8, 3}, 1.0f / 3, false},
        {"by height 0", message(0, true, true, 5, 0, false), false, view, window, {320.0f / 120, 1}, 0, false},
        {"fixed at the trigger", message(0, true, false, 24, 1, true), false, view, window, view, 1, true},
        {"the editor's camera takes the whole window's shape", message(0, true, false, 12, 1, false), true, view,
         window, {12, 9}, 0.5f, false},
        {"a view of width 0 divides nothing", message(0, true, false, 12, 1, false), false, {0, 9}, window,
         {12, 4.5f}, 1, false},
        {"a view of height 0 divides nothing", message(0, true, true, 5, 3, false), false, {24, 0}, window,
         {8, 3}, 1, false},
        {"a minimised window keeps the view", message(0, true, false, 12, 1, false), false, view, {0, 0}, view, 1,
         false},
    };
    Window* shaped = GetSingleton<Window>();
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.label);
        cameraController* controller = AddController({{"editor?", false}, {"Index", 0}}, ZEVec2(-1, -2), c.viewBefore);
        Camera* camera = controller->mOwner->GetComp<Camera>();
        camera->mEditorCamera = c.editorCamera;
        // The window's size is changed only around the message and put back right after it, so
        // creating and removing the controllers runs with the real size.
        shaped->mClientWidth = static_cast<int>(c.window.x);
        shaped->mClientHeight = static_cast<int>(c.window.y);
        // The table is const and SendMessage takes a pointer that is not, so a copy is sent. The
        // checks follow without a step in between, because the message is handled before the call
        // returns.
        CameraTriggerActivated sent = c.message;
        Dispatcher()->SendMessage(mMain, &sent);
        shaped->mClientWidth = kWidth;
        shaped->mClientHeight = kHeight;

        // Depends on the index and the active flag alone: with a minimised window the view is
        // kept, yet the trigger's offset is still taken over.
        const bool applied = c.message.mPlayerIndex == 0 && c.message.mActive;
        EXPECT_NEAR(camera->mViewRect.x, c.view.x, 1e-5);
        EXPECT_NEAR(camera->mViewRect.y, c.view.y, 1e-5);
        // The defaults are 8 for the base offset, 2.5 for the extra one, and 3 and 1 for the dead
        // zone. Half the view makes them 4, 1.25, 1.5 and 0.5.
        EXPECT_NEAR(controller->mBaseOffset.x, 8 * c.ratio, 1e-5);
        EXPECT_NEAR(controller->mOffset.x, 8 * c.ratio, 1e-5);
        EXPECT_NEAR(controller->mExtraOffset.y, 2.5f * c.ratio, 1e-5);
        EXPECT_NEAR(controller->mDeadZoneX, 3 * c.ratio, 1e-5);
        EXPECT_NEAR(controller->mDeadZoneY, 1 * c.ratio, 1e-5);
        EXPECT_EQ(controller->mTriggerOffset.x, applied ? 1.0f : 0.0f);
        EXPECT_EQ(controller->mTriggerOffset.y, applied ? 2.0f : 0.0f);
        EXPECT_EQ(controller->mFixed, c.moved);
        EXPECT_EQ(At(controller).x, c.moved ? 5.0f : -1.0f);
        EXPECT_EQ(At(controller).y, c.moved ? 6.0f : -2.0f);
        EXPECT_TRUE(std::isfinite(camera->mViewRect.x) && std::isfinite(camera->mViewRect.y));
        // Every case uses index 0, so a controller left behind would also answer the next case's
        // message.
        mMain->DestroyObject(controller->mOwner);
    }
}

TEST_F(CameraControllerTest, FixedCameraStaysUntilAMessageWithoutTheFlagThenTheDeadZoneDecides) {
    cameraController* controller = AddController({{"editor?", false}, {"Index", 0}});
    Player* followed = StandingPlayer(0, 3.0f);
    Step();
    auto holdAt = [this](float x, float y, bool fixed) {
        CameraTriggerActivated hold;
        hold.mPlayerIndex = 0;
        hold.mByHeight = false;
        // The view is already 24 wide, so the ratio is 1 and holding the camera leaves its offsets
        // and dead zone as they were.
        hold.mWidth = 24;
        hold.mFixed = fixed;
        hold.mPosition = ZEVec3(x, y, 0);
        Dispatcher()->SendMessage(mMain, &hold);
    };
    holdAt(-7, 1, true);
    // Sixty frames would be enough to see the camera drift towards the player if the hold did not
    // stop it.
    Step(60);
    EXPECT_TRUE(At(controller).x == -7.0f && At(controller).y == 1.0f);
    // Released where the player stands 2 from the offset point on x and 1 on y: within the dead
    // zone (3 and 1, tested on d - k), so the camera stays put.
    holdAt(0, 0, false);
    Step(60);
    const ZEVec2 feet = Feet(followed);
    // The check that follows means something only if the player really stands at (3, 0), so
    // anything else ends the test here.
    ASSERT_NEAR(feet.x, 3.0f, 1e-3);
    ASSERT_NEAR(feet.y, 0.0f, 1e-2);
    EXPECT_TRUE(At(controller).x == -7.0f && At(controller).y == 1.0f);
    // From x = -20 the offset point is at -12, which is 15 from the player and far outside the
    // dead zone of 3. The release therefore starts the following again, and the camera ends near 3
    // + 8 = 11. The position in the releasing message is not used.
    holdAt(-20, 1, true);
    holdAt(0, 0, false);
    Step(240);
    EXPECT_NEAR(At(controller).x, feet.x + 8.0f, 1e-2) << "following again";
}

TEST_F(CameraControllerTest, EditorControllerAnnouncesItsCameraAndDoesNothingElse) {
    Announcements heard;
    cameraController* editor = AddController({{"editor?", true}, {"Index", 0}}, ZEVec2(1, 1));
    // This player has the editor controller's own index, so it would become the target if that
    // controller followed anyone.
    StandingPlayer(0, 4.0f);
    Step(30);
    EXPECT_TRUE(heard.mPlayer.empty());
    EXPECT_EQ(heard.mEditor.size(), 1u);
    EXPECT_EQ(editor->mTarget, nullptr);
    EXPECT_EQ(editor->mCamera, nullptr);
    // A width of 2 would shrink the view if the message were handled. The view must stay 24 wide.
    CameraTriggerActivated zoom;
    zoom.mByHeight = false;
    zoom.mWidth = 2;
    Dispatcher()->SendMessage(mMain, &zoom);
    EXPECT_EQ(editor->mOwner->GetComp<Camera>()->mViewRect.x, 24.0f);
    EXPECT_TRUE(At(editor).x == 1.0f && At(editor).y == 1.0f);
}

TEST_F(CameraControllerTest, ControllerWithoutCameraAnnouncesThenDoesNothing) {
    Announcements heard;
    std::string printed;
    cameraController* controller = nullptr;
    // The missing camera is reported once, while the object begins. The view passed here has no
    // effect, because there is no camera to give it to.
    printed = Printed([&] { controller = AddController({{"editor?", false}, {"Index", 0}}, ZEVec2(2, 2), {}, false); });
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("cameraController of \"Camera\": the object has no Camera"), std::string::npos) << printed;
    StandingPlayer(0, 0.0f);
    Step(30);
    // The announcement is still made, although there is no camera to follow with.
    EXPECT_EQ(heard.mPlayer.size(), 1u);
    CameraTriggerActivated zoom;
    zoom.mByHeight = false;
    zoom.mWidth = 2;
    // An ordinary controller would jump to the trigger's position and scale its offsets on this
    // message. Here the position stays (2, 2) and the base offset 8.
    zoom.mFixed = true;
    Dispatcher()->SendMessage(mMain, &zoom);
    EXPECT_TRUE(At(controller).x == 2.0f && At(controller).y == 2.0f);
    EXPECT_EQ(controller->mBaseOffset.x, 8.0f);
}

TEST_F(CameraControllerTest, KeysAreReadByTheirRulesAndWrittenBack) {
    // The line count is the number of reports the read may print. The remaining members are the
    // values expected afterwards, which are the defaults wherever a key is absent or refused.
    struct KeysCase {
        const char* label;
        json keys;
        int lines;
        bool editor;
        int32_t index;
        float inverseSpeed;
        float deadZoneX;
        ZEVec2 offset;
    };
    const json full = {{"editor?", false}, {"Index", 1},   {"invSpeed", 4.0},  {"ofsetMaxX", 2.0},
                       {"ofsetMaxY", 0.5}, {"ofsetX", 3.0}, {"ofsetY", -1.0}};
    json zeroSpeed = full;
    zeroSpeed["invSpeed"] = 0;
    json withoutMaxY = full;
    // The speed, dead zone and offset keys are read as a group that depends on this one. Without
    // it the other four are ignored although they are present, and nothing is printed, so the
    // defaults 10, 3 and (8, 0) remain.
    withoutMaxY.erase("ofsetMaxY");
    const KeysCase cases[] = {
        {"every key", full, 0, false, 1, 4, 2, {3, -1}},
        {"the editor flag alone", {{"editor?", true}}, 0, true, 0, 10, 3, {8, 0}},
        {"the five only with \"ofsetMaxY\"", withoutMaxY, 0, false, 1, 10, 3, {8, 0}},
        {"an \"invSpeed\" of 0 keeps 10", zeroSpeed, 1, false, 1, 10, 2, {3, -1}},
        {"no \"editor?\"", {{"Index", 1}}, 1, false, 1, 10, 3, {8, 0}},
    };
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new controller for each case, so that no value carries over from the case before and
        // the defaults can be told apart from values read.
        cameraController controller;
        const std::string printed = Printed([&] { controller.FromJson(c.keys); });
        EXPECT_EQ(CountLines(printed), c.lines) << printed;
        EXPECT_EQ(controller.mEditor, c.editor);
        EXPECT_EQ(controller.mIndex, c.index);
        EXPECT_EQ(controller.mInverseSpeed, c.inverseSpeed);
        EXPECT_EQ(controller.mDeadZoneX, c.deadZoneX);
        EXPECT_EQ(controller.mOffset.x, c.offset.x);
        EXPECT_EQ(controller.mOffset.y, c.offset.y);
    }
    cameraController controller;
    controller.FromJson(full);
    json written;
    controller.ToJson(written);
    // Writing gives back every key with the same value. The numbers in the file are exact in a
    // float, so no rounding gets in the way.
    EXPECT_EQ(written, full);
}

} // namespace
} // namespace ZEL
