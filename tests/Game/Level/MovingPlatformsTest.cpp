// Moving platforms on their sine and circle paths with the clock's wrap, wheels building their
// rings from the shipped "MovPlat" prefab, and windmills turning a fixed angle a frame.
#include "Game/Level/MovablePlatform.h"
#include "Game/Level/Wheel.h"
#include "Game/Level/Windmill.h"
#include "Game/Player/PlayerKit.h"

#include <cmath>
#include <fstream>

namespace ZEL {
namespace {

using namespace PlayerKit;
using TestKit::CountLines;
using TestKit::Printed;

constexpr float kTwoPi = 2.0f * kPi;

// Compares exactly, with no tolerance, so it suits values that are copied or never moved; computed
// positions use EXPECT_NEAR. The result carries both points, which EXPECT_TRUE prints on failure.
testing::AssertionResult Same(const ZEVec2& a, const ZEVec2& b) {
    if (a.x == b.x && a.y == b.y)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

// Platforms come out of here already begun, while wheels do not, because the wheel tests first add
// children or capture what the start prints. Frames are then run with Step, and places are read
// through LocalXY.
class PlatformsTest : public PlayerTest {
protected:
    MovablePlatform* AddPlatform(ZEVec2 at, float disX, float disY, float frX, float frY, int32_t type,
                                 float start = 0.0f) {
        GameObject* object = AddObject(Main(), "Platform", ZEVec3(at, 0), ZEVec2(1, 1));
        object->mTag = "Floor";
        auto* platform = object->AddComp<MovablePlatform>();
        // All six keys are given because a missing one is reported with a printed line. Begin
        // comes last, so the component starts with its keys, tag and place already set.
        platform->FromJson({{"disX", disX}, {"disY", disY}, {"frX", frX}, {"frY", frY}, {"moveType", type},
                            {"start", start}});
        Begin(object);
        return platform;
    }

    // A wheel at (x, y) with a sprite of its own unless told otherwise; not yet started.
    GameObject* MakeWheel(const json& keys, ZEVec2 at = ZEVec2(3, 2), bool withSprite = true) {
        GameObject* object = AddObject(Main(), "Wheel", ZEVec3(at, 0), ZEVec2(1, 1));
        // The wheel takes the look of its platforms from this sprite, and without one it builds no
        // ring.
        if (withSprite) {
            auto* sprite = object->AddComp<Renderable>();
            sprite->FromJson({{"ModelResource", "Quad.model"}, {"ShaderProgramResource", "TextureMap.shader"},
                              {"TextureResource", "Default.png"}, {"AtlasResource", {{"Atlas", ""}, {"Region", ""}}},
                              {"ModColor", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}},
                              {"OutLineColor", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}},
                              {"Repeat Texture", false}, {"mTilemapBackground", false}});
        }
        object->AddComp<Wheel>()->FromJson(keys);
        return object;
    }

    // The place is relative to the parent transform: for a platform in a wheel's ring it is the
    // offset from the wheel's centre.
    static ZEVec2 LocalXY(const GameObject* object) {
        const ZEVec3& p = object->GetComp<TransformComp>()->mLocal.mPosition;
        return ZEVec2(p.x, p.y);
    }
};

TEST_F(PlatformsTest, LinearPlatformSwingsOnXAndItsClockWrapsFromTwoPiToMinusTwoPi) {
    MovablePlatform* platform = AddPlatform(ZEVec2(10, 5), 100, 0, 1, 0, MovablePlatform::kLinear);
    GameObject* object = platform->mOwner;
    float lowest = 1e9f;
    float highest = -1e9f;
    float latestClock = 0.0f;
    bool wrapped = false;
    // 840 frames are 14 s. The clock passes two pi after about 6.28 s and restarts at minus two
    // pi, and the next wrap would need another 12.57 s, so exactly one falls inside the run.
    for (int frame = 0; frame < 2 * 60 * 7; ++frame) {
        // The clock is read before the step because a frame places the platform from the clock it
        // finds and only then wraps and advances it. The first frame therefore uses clock 0 and
        // leaves x at 10.
        const float clock = platform->mClock;
        Step();
        const ZEVec2 at = LocalXY(object);
        ASSERT_NEAR(at.x, 10 + std::sin(clock) * 100, 1e-3) << "frame " << frame;
        ASSERT_EQ(at.y, 5.0f) << "frame " << frame;
        lowest = std::min(lowest, at.x);
        highest = std::max(highest, at.x);
        // The limit is tested once a frame, so the clock may overshoot two pi by up to one frame,
        // 1/60 or about 0.017, which the 0.02 allows for.
        ASSERT_LT(platform->mClock, kTwoPi + 0.02f);
        // The clock only runs forward, so a smaller value than before the step means it wrapped in
        // that step.
        if (platform->mClock < clock) {
            wrapped = true;
            EXPECT_NEAR(platform->mClock, -kTwoPi + 1.0f / 60, 1e-4) << "wraps to minus one period, then steps";
            EXPECT_GE(clock, kTwoPi);
        }
        latestClock = platform->mClock;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_LT(latestClock, kTwoPi);
    // The extremes are 10 - 100 and 10 + 100. A frame may miss the peak by up to 1/120 of a
    // radian, which costs under 0.004 units, well inside the tolerance.
    EXPECT_NEAR(lowest, -90.0f, 0.1f);
    EXPECT_NEAR(highest, 110.0f, 0.1f);
}

TEST_F(PlatformsTest, CircularPlatformAtFrequencyTwoCirclesItsStartOnceInPiSeconds) {
    MovablePlatform* platform = AddPlatform(ZEVec2(-4, 1), 50, 50, 2, 2, MovablePlatform::kCircular);
    GameObject* object = platform->mOwner;
    // The first step draws clock 0: x is -4 + cos(0) * 50 = 46 and y is 1 + sin(0) * 50 = 1.
    Step();
    EXPECT_NEAR(LocalXY(object).x, 46.0f, 1e-4) << "at clock 0 it stands disX right of its start";
    EXPECT_NEAR(LocalXY(object).y, 1.0f, 1e-4);
    ZEVec2 previous = LocalXY(object);
    int wraps = 0;
    for (int frame = 0; frame < 600; ++frame) {
        const float clock = platform->mClock;
        Step();
        const ZEVec2 at = LocalXY(object);
        // A constant distance from the start shows that both axes run in step; the two checks
        // after it fix the angle and the direction.
        EXPECT_NEAR((at - ZEVec2(-4, 1)).Length(), 50.0f, 1e-3);
        EXPECT_NEAR(at.x, -4 + std::cos(2 * clock) * 50, 1e-3);
        EXPECT_NEAR(at.y, 1 + std::sin(2 * clock) * 50, 1e-3);
        // One frame's arc at 100 units a second, even across the clock's wrap.
        EXPECT_LT((at - previous).Length(), 100.0f / 60 + 1e-3) << "frame " << frame;
        previous = at;
        if (platform->mClock < clock) {
            ++wraps;
            // At frequency 2 one period lasts pi, so the clock wraps there and not at two pi. It
            // falls back to minus pi, a whole number of turns away, and so the platform does not
            // jump.
            EXPECT_GE(clock, kPi);
            EXPECT_NEAR(platform->mClock, -kPi + 1.0f / 60, 1e-4);
        }
    }
    // In 10 s the clock runs from 0 up to pi once, then once over its whole two periods.
    EXPECT_EQ(wraps, 2);
}

TEST_F(PlatformsTest, AnotherMoveTypeStandsWhileItsClockRuns) {
    // The type 2 is neither of the two named paths. The distances and frequencies are still set,
    // so a platform that moved at all would show it.
    MovablePlatform* platform = AddPlatform(ZEVec2(2, 3), 5, 5, 1, 1, 2, 0.5f);
    EXPECT_EQ(platform->mClock, 0.5f) << "the clock starts from \"start\"";
    Step(30);
    EXPECT_TRUE(Same(LocalXY(platform->mOwner), ZEVec2(2, 3)));
    // Thirty frames of 1/60 s add 0.5 to the start of 0.5.
    EXPECT_NEAR(platform->mClock, 1.0f, 1e-4);
}

TEST_F(PlatformsTest, PlatformKeysAreReadAndWrittenWithTheStartNotTheClock) {
    MovablePlatform* platform = AddPlatform(ZEVec2(0, 0), 1.5f, 2.5f, 0.25f, 0.75f, MovablePlatform::kCircular, 1.0f);
    // Ten frames bring the clock to about 1.17, so writing the clock in place of the start would
    // not give the 1.0 expected below.
    Step(10);
    json written;
    platform->ToJson(written);
    // The values chosen are exact in binary, so a float widened to the double of the json still
    // compares equal.
    EXPECT_EQ(written,
              json({{"disX", 1.5}, {"disY", 2.5}, {"frX", 0.25}, {"frY", 0.75}, {"moveType", 1}, {"start", 1.0}}));

    // A component without an owner is enough to read keys. The missing one costs one line and
    // reads as 0, and the other keys are still taken, as the start shows.
    MovablePlatform fresh;
    json missing = written;
    missing.erase("frY");
    const std::string printed = Printed([&] { fresh.FromJson(missing); });
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("\"frY\""), std::string::npos) << printed;
    EXPECT_EQ(fresh.mFrequencyY, 0.0f);
    EXPECT_EQ(fresh.mStart, 1.0f);
}

TEST_F(PlatformsTest, WheelOfThreeStartsItsPlatformsAThirdOfATurnApartEachWay) {
    struct WheelCase {
        float speed;
        // The angle of platform 1 after the wheel's first frame.
        float secondAngle;
    };
    // Both wheels give platform 1 the same starting clock, two pi / 3. The angle is the speed
    // times the clock, so the sign of the speed alone mirrors the ring and its direction.
    const WheelCase cases[] = {{1.0f, kTwoPi / 3}, {-1.0f, -kTwoPi / 3}};
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.speed);
        GameObject* wheel = MakeWheel({{"Platforms number", 3},
                                       {"Distance from center", 2.0},
                                       {"Rotation speed", c.speed},
                                       {"Scales", {{"X", 1.5}, {"Y", 0.25}}}});
        const std::string printed = Printed([&] { Begin(wheel); });
        EXPECT_EQ(printed, "");
        EXPECT_FALSE(wheel->GetComp<Renderable>()->mEnabled) << "the wheel itself is not drawn";
        // An ASSERT, because the loop and the checks after it index the children.
        ASSERT_EQ(wheel->mChildren.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            GameObject* platform = wheel->mChildren[i];
            EXPECT_EQ(platform->mName, "MovPlat");
            EXPECT_EQ(platform->mTag, "Floor");
            EXPECT_EQ(platform->mParent, wheel);
            auto* motion = platform->GetComp<MovablePlatform>();
            ASSERT_NE(motion, nullptr);
            EXPECT_EQ(motion->mMoveType, MovablePlatform::kCircular);
            EXPECT_EQ(motion->mDistanceX, 2.0f);
            EXPECT_EQ(motion->mDistanceY, 2.0f);
            EXPECT_EQ(motion->mFrequencyX, c.speed);
            EXPECT_EQ(motion->mFrequencyY, c.speed);
            // For three platforms the starts are 0, about 2.094 and about 4.189.
            EXPECT_NEAR(motion->mStart, static_cast<float>(i) * kTwoPi / 3, 1e-5);
            TransformComp* transform = platform->GetComp<TransformComp>();
            EXPECT_EQ(transform->mParentTransform, wheel->GetComp<TransformComp>());
            EXPECT_TRUE(Same(transform->mLocal.mScale, ZEVec2(1.5f, 0.25f)));
            EXPECT_TRUE(Same(motion->mStartPosition, ZEVec2(0, 0))) << "the ring circles the wheel's centre";
            // The wheel's own sprite is switched off but still supplies the texture, so the
            // platforms look like the wheel they belong to.
            EXPECT_EQ(platform->GetComp<Renderable>()->mTexture, wheel->GetComp<Renderable>()->mTexture);
        }
        // The first frame places the platforms from their starting clocks. Platform 1 lands at
        // (-1, 1.732) for speed 1 and at (-1, -1.732) for speed -1.
        Step();
        const ZEVec2 second = LocalXY(wheel->mChildren[1]);
        EXPECT_NEAR(second.x, std::cos(c.secondAngle) * 2, 1e-4);
        EXPECT_NEAR(second.y, std::sin(c.secondAngle) * 2, 1e-4);
        // The ring hangs under the wheel: its world place is the wheel's plus the local one.
        const ZEVec3& world = wheel->mChildren[1]->GetComp<TransformComp>()->mWorld.mPosition;
        // With the wheel at (3, 2), platform 1 stands in the world at (2, 3.732) or (2, 0.268).
        EXPECT_NEAR(world.x, 3 + second.x, 1e-4);
        EXPECT_NEAR(world.y, 2 + second.y, 1e-4);
        // A quarter turn later every platform has gone a quarter round the same way.
        const ZEVec2 before = LocalXY(wheel->mChildren[0]);
        // 94 frames are 1.567 s, just short of pi / 2. Platform 0 starts from angle 0, so both
        // readings of atan2 stay clear of its jump at pi and can simply be subtracted.
        Step(94);
        const ZEVec2 after = LocalXY(wheel->mChildren[0]);
        EXPECT_NEAR(std::atan2(after.y, after.x) - std::atan2(before.y, before.x), c.speed * 94.0f / 60, 1e-3);
        mMain->DestroyObject(wheel);
    }
}

TEST_F(PlatformsTest, WheelWithoutASpriteBuildsNothingAndCountZeroClearsItsChildren) {
    GameObject* bare = MakeWheel({{"Platforms number", 3}, {"Distance from center", 2.0}, {"Rotation speed", 1.0},
                                  {"Scales", {{"X", 1}, {"Y", 1}}}},
                                 ZEVec2(0, 0), false);
    // Without a sprite the start gives up on the ring with a single line naming the wheel's
    // object.
    std::string printed = Printed([&] { Begin(bare); });
    EXPECT_TRUE(bare->mChildren.empty());
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("Wheel of \"Wheel\""), std::string::npos) << printed;

    GameObject* emptied = MakeWheel({{"Platforms number", 0}, {"Distance from center", 2.0}, {"Rotation speed", 1.0},
                                     {"Scales", {{"X", 1}, {"Y", 1}}}});
    // Two children against a count of 0 make the wheel clear them when it begins. They are first
    // made in the space and then handed over, so the check below can tell that they were not put
    // back there.
    std::vector<GameObject*> old;
    for (int i = 0; i < 2; ++i) {
        old.push_back(AddObject(Main(), "Old", ZEVec3(0, 0, 0), ZEVec2(1, 1)));
        emptied->AddChild(old.back(), false);
    }
    Begin(emptied);
    EXPECT_TRUE(emptied->mChildren.empty());
    for (GameObject* child : old) {
        EXPECT_TRUE(child->mDestroyed);
        EXPECT_EQ(std::count(mMain->mChildren.begin(), mMain->mChildren.end(), child), 0);
    }
    // One frame is enough to empty the space's list of objects waiting to be destroyed.
    Step();
    EXPECT_TRUE(mMain->mPendingDestroy.empty());
}

TEST_F(PlatformsTest, WheelStartingWithItsCountOfChildrenKeepsThemAndShutdownFreesTheirTransforms) {
    GameObject* wheel = MakeWheel({{"Platforms number", 2}, {"Distance from center", 2.0}, {"Rotation speed", 1.0},
                                   {"Scales", {{"X", 1}, {"Y", 1}}}},
                                  ZEVec2(5, 0));
    // No frame has run yet, so the transforms are updated by hand before the children are handed
    // over.
    wheel->GetComp<TransformComp>()->Update();
    std::vector<GameObject*> kept;
    // Two children match the count of 2, so the wheel keeps them and builds nothing from the
    // prefab.
    for (int i = 0; i < 2; ++i) {
        kept.push_back(AddObject(Main(), "Kept", ZEVec3(6, 1, 0), ZEVec2(2, 2)));
        kept.back()->GetComp<TransformComp>()->Update();
    }
    for (GameObject* child : kept)
        wheel->AddChild(child, false);
    Begin(wheel);
    // Compares pointers in order: the very same objects must still be there, not new ones in their
    // place.
    EXPECT_EQ(wheel->mChildren, kept);
    wheel->GetComp<Wheel>()->Shutdown();
    for (GameObject* child : kept) {
        TransformComp* transform = child->GetComp<TransformComp>();
        EXPECT_EQ(transform->mParentTransform, nullptr);
        EXPECT_EQ(child->mParent, wheel) << "the platforms stay the wheel's children";
        // Once freed from the wheel's transform at x 5, each child has the local x of 6 it was
        // made with, so it stands where it was first put.
        EXPECT_NEAR(transform->mLocal.mPosition.x, 6.0f, 1e-5);
    }
    EXPECT_TRUE(wheel->GetComp<TransformComp>()->mChildTransforms.empty());
}

TEST_F(PlatformsTest, WheelOfSpeedZeroIsReportedAndBuildsItsRingAtClockZero) {
    GameObject* wheel = MakeWheel({{"Platforms number", 3}, {"Distance from center", 2.0}, {"Rotation speed", 0.0},
                                   {"Scales", {{"X", 1}, {"Y", 1}}}});
    const std::string printed = Printed([&] { Begin(wheel); });
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_NE(printed.find("\"Rotation speed\" is 0"), std::string::npos) << printed;
    ASSERT_EQ(wheel->mChildren.size(), 3u);
    Step(5);
    for (GameObject* platform : wheel->mChildren) {
        // With no speed there is no clock value that would spread the platforms, so all three
        // start at 0 and stand on one spot: (cos(0) * 2, sin(0) * 2) = (2, 0).
        EXPECT_EQ(platform->GetComp<MovablePlatform>()->mStart, 0.0f);
        // Rules out an infinite or undefined place, which a division by the zero speed would give.
        EXPECT_TRUE(std::isfinite(LocalXY(platform).x));
        EXPECT_TRUE(Same(LocalXY(platform), ZEVec2(2, 0)));
    }
}

TEST_F(PlatformsTest, PrefabWithoutItsPartsIsReportedAndBuiltWithoutThem) {
    struct PrefabCase {
        const char* label;
        // The shipped prefab without these components; without the prefab itself when empty.
        std::vector<std::string> removed;
        // The parts the wheel must report. They differ from the removed ones when the whole prefab
        // is gone, as then every part is missing.
        std::vector<std::string> missing;
    };
    // Read once, before the loop writes over the file, so each case cuts down the full prefab and
    // not what the case before it left.
    const json shipped = json::parse(TestKit::ReadFile("data/jsons/prefabs.json"));
    const PrefabCase cases[] = {
        {"no motion", {"MovablePlatform"}, {"MovablePlatform"}},
        {"no look and no place", {"Renderable", "TransformComp"}, {"TransformComp", "Renderable"}},
        {"no prefab of that name", {}, {"TransformComp", "Renderable", "MovablePlatform"}},
    };
    for (const PrefabCase& c : cases) {
        SCOPED_TRACE(c.label);
        json prefabs = shipped;
        json others = json::array();
        for (json& prefab : prefabs["Prefabs"]) {
            if (prefab["Name"] != "MovPlat") {
                others.push_back(prefab);
                continue;
            }
            // Skipping without adding it to the others drops the prefab from the list altogether.
            if (c.removed.empty())
                continue;
            json kept = json::array();
            for (const json& component : prefab["Components"])
                if (std::find(c.removed.begin(), c.removed.end(), component["_type"].get<std::string>()) ==
                    c.removed.end())
                    kept.push_back(component);
            prefab["Components"] = kept;
            others.push_back(prefab);
        }
        prefabs["Prefabs"] = others;
        // The file must be in place before the wheel begins, because that is when the ring is
        // built. The unnamed stream is closed by the end of the statement.
        std::ofstream("data/jsons/prefabs.json") << prefabs.dump(4);
        GameObject* wheel = MakeWheel({{"Platforms number", 2}, {"Distance from center", 2.0},
                                       {"Rotation speed", 1.0}, {"Scales", {{"X", 1}, {"Y", 1}}}});
        std::string printed = Printed([&] {
            Begin(wheel);
            Step(3);
        });
        // The ring still gets its full count; a missing part is reported but does not stop the
        // build.
        EXPECT_EQ(wheel->mChildren.size(), 2u);
        // Once per build, whatever the platforms' own components then say about it.
        for (const std::string& part : c.missing) {
            const std::string line = "Wheel of \"Wheel\": the prefab \"MovPlat\" gives its platforms no " + part;
            const size_t at = printed.find(line);
            EXPECT_NE(at, std::string::npos) << part << "\n" << printed;
            // Two platforms lack the part, yet a second copy of the line must not be found. If the
            // first search failed, at + 1 wraps to 0 and this search finds nothing either, so only
            // the check above fails.
            EXPECT_EQ(printed.find(line, at + 1), std::string::npos) << part << "\n" << printed;
        }
        size_t wheelLines = 0;
        // Counts every line of the wheel, so a report beyond the expected parts fails as well.
        // Searching from at + 1 moves past the last hit.
        for (size_t at = printed.find("Wheel of"); at != std::string::npos; at = printed.find("Wheel of", at + 1))
            ++wheelLines;
        EXPECT_EQ(wheelLines, c.missing.size()) << printed;
        mMain->DestroyObject(wheel);
        // Runs a frame after the destruction so that the old wheel is dealt with before the next
        // case begins.
        Step();
    }
}

TEST_F(PlatformsTest, FirstLevelsWheelBuildsItsRingFromTheShippedPrefabQuietly) {
    std::string printed = Printed([&] {
        LoadLevel();
        Step(2);
    });
    EXPECT_EQ(printed, "");
    GameObject* wheel = LevelObject("Wheel");
    ASSERT_NE(wheel, nullptr);
    const Wheel* comp = wheel->GetComp<Wheel>();
    // The count, distance and scale are taken from the loaded component, so the test holds when
    // the level's numbers change.
    ASSERT_EQ(wheel->mChildren.size(), static_cast<size_t>(comp->mPlatformCount));
    for (GameObject* platform : wheel->mChildren) {
        EXPECT_EQ(platform->mName, "MovPlat");
        const ZEVec3& at = platform->GetComp<TransformComp>()->mWorld.mPosition;
        const ZEVec3& centre = wheel->GetComp<TransformComp>()->mWorld.mPosition;
        // Measured in world places and in the plane only; depth is left out.
        EXPECT_NEAR(ZEVec2(at.x - centre.x, at.y - centre.y).Length(), comp->mDistance, 1e-3);
        // Its box took the platform's scale when it started.
        EXPECT_TRUE(Same(platform->GetComp<ZELBoxCollider2D>()->mSize, comp->mPlatformScale));
        EXPECT_EQ(platform->GetComp<ZELBoxCollider2D>()->mGroup->mName, "Platform");
    }
}

TEST_F(PlatformsTest, WindmillTurnsAFixedAngleAFrameAndWrapsWithinOneTurn) {
    struct WindmillCase {
        float speed;
        int frames;
        float rotation;
    };
    // 62 frames of 0.1 give 6.2, still under two pi (about 6.283). One more gives 6.3, which wraps
    // to about 0.017, and the negative speed mirrors this.
    const WindmillCase cases[] = {
        {0.1f, 62, 6.2f},
        {0.1f, 63, 6.3f - kTwoPi},
        {-0.1f, 63, -6.3f + kTwoPi},
        {0.0f, 10, 0.0f},
    };
    for (const WindmillCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " x " + std::to_string(c.frames));
        GameObject* object = AddObject(Main(), "Windmill", ZEVec3(0, 0, 0), ZEVec2(1, 1));
        auto* windmill = object->AddComp<Windmill>();
        windmill->FromJson({{"Rotation Speed", c.speed}});
        Begin(object);
        // The frame time does not count: a slow frame turns it as far as a quick one.
        GetSingleton<FRC>()->mFrameTime = 0.5;
        Step(c.frames);
        // The frame time is shared by the whole engine, so it is put back before the next case.
        GetSingleton<FRC>()->mFrameTime = kFrame;
        EXPECT_NEAR(object->GetComp<TransformComp>()->mLocal.mRotation, c.rotation, 1e-4);
        json written;
        windmill->ToJson(written);
        // The speed is widened from float, since 0.1f as a double is not the literal 0.1 and would
        // not compare equal to it.
        EXPECT_EQ(written, json({{"Rotation Speed", static_cast<double>(c.speed)}}));
        mMain->DestroyObject(object);
    }
}

} // namespace
} // namespace ZEL
