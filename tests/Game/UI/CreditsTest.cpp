// The credits: how fast they rise with and without S or the first gamepad's stick, when the main
// menu follows, and what an object without its parts does.
#include "Engine/Physics/Physics.h"
#include "Game/UI/Credits.h"
#include "MenuKit.h"

namespace ZEL {
namespace {

using TestKit::Printed;

// The fixture gives each test a "Main" space that holds the credits object. A test adds the
// credits with AddCredits and then calls StartScene. Parts that should be found must be on the
// object before that, because the start is where the credits bind their body and report what is
// missing.
class CreditsTest : public TestKit::MenuTest {
protected:
    Credits* AddCredits(float y, bool transform = true, bool body = true) {
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        object->mName = "Credits";
        object->mSpace = mMain;
        mMain->AddChild(object, true);
        if (transform)
            object->AddComp<TransformComp>()->mLocal.mPosition = ZEVec3(0, y, 0);
        if (body) {
            // Each of these values differs from what started credits should show (velocity, force
            // and gravity 0, inverse mass 1, drag 0). A reset that skips a field is therefore
            // seen, and so is a body that should have been left alone but was changed.
            rigidbody* rb = object->AddComp<rigidbody>();
            rb->mVelocity = ZEVec2(3, -2);
            rb->mForce = ZEVec2(1, 1);
            rb->mGravity = ZEVec2(0, -1);
            rb->mInvMass = 50.0f;
            rb->mDrag = 0.25f;
        }
        return object->AddComp<Credits>();
    }
    void SetUp() override {
        TestKit::MenuTest::SetUp();
        mMain = AddSpace("Main");
    }
    // The rising speed the credits give their body this frame.
    static float Speed(Credits* credits) {
        // Just the credits step here. The body does not, so the position stays put while speeds
        // are compared.
        credits->Update();
        return credits->mBody->mVelocity.y;
    }
    Space* mMain = nullptr;
};

TEST_F(CreditsTest, TheBodyMovesAtConstantVelocityFromStart) {
    Credits* credits = AddCredits(0);
    StartScene();
    const rigidbody* body = credits->mBody;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mVelocity.x, 0.0f);
    EXPECT_EQ(body->mVelocity.y, 0.0f);
    // One sum checks both axes. An untouched force (1, 1) would give 2 and an untouched gravity
    // (0, -1) would give -1.
    EXPECT_EQ(body->mForce.x + body->mForce.y, 0.0f);
    EXPECT_EQ(body->mGravity.x + body->mGravity.y, 0.0f);
    EXPECT_EQ(body->mInvMass, 1.0f);
    EXPECT_EQ(body->mDrag, 0.0f);

    // A second of frames at speed 1 rises one unit.
    GetSingleton<FRC>()->mFrameTime = 1.0 / 64.0;
    // 1/64 is exact in binary, so 64 frames add up to exactly one second. The credits must step
    // before the body, because they set the velocity the body then moves by. After the start that
    // velocity is 0, so the reverse order would lose one frame and end near 63/64, outside the
    // tolerance.
    for (int frame = 0; frame < 64; ++frame) {
        credits->Update();
        credits->mBody->Update();
    }
    EXPECT_NEAR(credits->mTransform->mLocal.mPosition.y, 1.0f, 1e-4f);
    EXPECT_EQ(credits->mTransform->mLocal.mPosition.x, 0.0f);
}

TEST_F(CreditsTest, SOrTheFirstPadsStickPushedDownRisesEightTimesFaster) {
    struct SpeedCase {
        const char* label;
        uint8_t key;
        bool padConnected;
        float stickY;
        int pad;
        float speed;
    };
    // The row at exactly -0.2 fixes the threshold as exclusive: the stick must be below it to
    // count. The last two rows push a stick far down, yet must stay at speed 1.
    const SpeedCase cases[] = {
        {"nothing", 0, false, 0.0f, 0, 1.0f},
        {"S held", 1, false, 0.0f, 0, 8.0f},
        {"S pressed this frame", 2, false, 0.0f, 0, 8.0f},
        {"stick down", 0, true, -0.5f, 0, 8.0f},
        {"stick at exactly -0.2", 0, true, -0.2f, 0, 1.0f},
        {"stick up", 0, true, 0.9f, 0, 1.0f},
        {"stick down, pad not connected", 0, false, -0.9f, 0, 1.0f},
        {"the second pad's stick", 0, true, -0.9f, 1, 1.0f},
    };
    Credits* credits = AddCredits(0);
    StartScene();
    // One credits object runs through all rows, so a slow row after a fast one also shows that the
    // speed falls back to 1 and does not stick at 8.
    for (const SpeedCase& c : cases) {
        mInput->mKeys['S'] = c.key;
        // All pads are cleared first, so that a stick or connection from the row before cannot
        // decide this one. In the last row this leaves pad 0 unconnected and at rest.
        for (GamepadRecord& pad : mInput->mPads)
            pad = GamepadRecord();
        mInput->mPads[c.pad].mConnected = c.padConnected;
        mInput->mPads[c.pad].mLeftStick = ZEVec2(0, c.stickY);
        EXPECT_EQ(Speed(credits), c.speed) << c.label;
        EXPECT_EQ(credits->mBody->mVelocity.x, 0.0f) << c.label;
    }
    mInput->mKeys['S'] = 0;
}

TEST_F(CreditsTest, TheMainMenuFollowsOnlyOnceTheCreditsArePastSixtyFour) {
    // The credits' own path stands here first, so an early switch would show as a changed value.
    // The same path is later expected in the history.
    mScene->mNextScene = "./data/jsons/Credits.json";
    Credits* credits = AddCredits(64.0f);
    StartScene();
    credits->Update();
    EXPECT_EQ(mScene->mNextScene, "./data/jsons/Credits.json") << "at 64 exactly they stay";
    EXPECT_FALSE(GetSingleton<Graphics>()->mFading);
    // The position is written by hand and the body is not stepped, so the height compared is
    // exactly this one.
    credits->mTransform->mLocal.mPosition.y = 64.001f;
    credits->Update();
    EXPECT_EQ(mScene->mNextScene, "./data/jsons/MainMenu.json");
    EXPECT_TRUE(GetSingleton<Graphics>()->mFading);
    EXPECT_EQ(GetSingleton<Graphics>()->mFadeTarget, 0.0f);
    ASSERT_FALSE(mScene->mHistory.empty());
    EXPECT_EQ(mScene->mHistory.back(), "./data/jsons/Credits.json");
    credits->Update();
    EXPECT_EQ(mScene->mHistory.size(), 1u) << "asked again each frame, pushed once";
}

TEST_F(CreditsTest, CreditsWithoutTheirTransformOrBodySayWhichAndStandStill) {
    struct PartCase {
        bool transform;
        bool body;
        const char* missing;
    };
    for (const PartCase& c : {PartCase{false, true, "TransformComp"}, PartCase{true, false, "rigidbody"}}) {
        // A height of 100 is well past 64, so credits that still worked without their body would
        // ask for the main menu at the first Update.
        Credits* credits = AddCredits(100.0f, c.transform, c.body);
        const std::string printed = Printed([&] { StartScene(); });
        EXPECT_NE(printed.find(std::string("Credits of \"Credits\": the object has no ") + c.missing),
                  std::string::npos)
            << printed;
        mScene->mNextScene.clear();
        credits->Update();
        EXPECT_EQ(mScene->mNextScene, "") << c.missing;
        // The body is fetched from the owner, not from the credits. The row without a transform
        // has one to check, while the row without a body skips this block.
        if (rigidbody* body = credits->mOwner->GetComp<rigidbody>()) {
            EXPECT_EQ(body->mVelocity.x, 3.0f) << "left as it was";
            EXPECT_EQ(body->mInvMass, 50.0f);
        }
        // The object goes before the next row, so that the next StartScene meets just its own
        // credits.
        mMain->DestroyObject(credits->mOwner);
        mMain->Update();
    }
}

} // namespace
} // namespace ZEL
