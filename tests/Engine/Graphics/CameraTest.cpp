// Cameras: their defaults, JSON, view-projection, window-to-world conversion and the camera switch.
#include "Engine/App/Scene.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Core/Window.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Graphics.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace ZEL {
namespace {

// Arrays compare with == and print their elements, so EXPECT_EQ is exact and a failure shows the
// components.
std::array<float, 4> Parts(const ZEVec4& v) {
    return {v.x, v.y, v.z, v.w};
}
std::array<float, 2> Parts(const ZEVec2& v) {
    return {v.x, v.y};
}

class CameraTest : public testing::Test {
protected:
    // The window size comes before any camera is made, because a camera without JSON takes its
    // view rectangle from it. Also called again by the camera switch test to get a fresh space.
    void SetUp() override {
        SetWindow(1280, 720);
        mSpace = GetSingleton<Factory>()->Create<Space>();
        mSpace->mName = "Main";
        // A space counts as its own space.
        mSpace->mSpace = mSpace;
        GetSingleton<Scene>()->mSpaces.push_back(mSpace);
    }
    // The spaces go while the singletons that their cameras are registered with still exist.
    void TearDown() override {
        GetSingleton<Scene>()->RemoveSpaces();
        DeleteSingletons();
    }

    // Writes the stored size directly, so these tests need no native window.
    static void SetWindow(int width, int height) {
        GetSingleton<Window>()->mClientWidth = width;
        GetSingleton<Window>()->mClientHeight = height;
    }

    // A camera on an object of its own at (x, y), turned by the angle, initialised.
    Camera* MakeCamera(const json* value = nullptr, float x = 0, float y = 0, float angle = 0, Space* space = nullptr) {
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        (space ? space : mSpace)->AddChild(object, true);
        TransformComp* transform = object->AddComp<TransformComp>();
        transform->mLocal.mPosition = ZEVec3(x, y, 0);
        transform->mLocal.mRotation = angle;
        // The camera is created and attached by hand so that its JSON can be read before
        // Initialize, which fills in defaults where nothing was read and registers the camera with
        // the graphics system. The transform is updated last to bring its world values in line
        // with the position and angle set above.
        Camera* camera = GetSingleton<Factory>()->Create<Camera>();
        camera->mOwner = object;
        object->mComponents.push_back(camera);
        if (value)
            camera->FromJson(*value);
        object->Initialize();
        transform->Update();
        return camera;
    }

    Space* mSpace = nullptr;
};

TEST_F(CameraTest, CameraWithoutJsonShowsTheWholeWindowAtOnePixelAUnit) {
    Camera* camera = MakeCamera();
    EXPECT_EQ(Parts(camera->mViewport), Parts(ZEVec4(0, 0, 1, 1)));
    EXPECT_EQ(Parts(camera->mViewRect), Parts(ZEVec2(1280, 720)));
    EXPECT_FALSE(camera->mClear);
    // Nothing here calls AddCamera: initialising the object is enough to list the camera, once,
    // under its space.
    EXPECT_EQ(GetSingleton<Graphics>()->mCameras[mSpace], (std::vector<Camera*>{camera}));
}

TEST_F(CameraTest, CameraReadFromJsonKeepsItsValuesWhateverTheWindow) {
    const json value = json::parse(R"({"Clear?": true, "Viewport": {"x": 0, "y": 0, "z": 0.5, "w": 1},
                                       "Viewrect": {"x": 640, "y": 720}})");
    // Differs from the 640 x 720 in the JSON, so a view rectangle taken from the window would be
    // noticed.
    SetWindow(800, 600);
    Camera* camera = MakeCamera(&value);
    EXPECT_EQ(Parts(camera->mViewport), Parts(ZEVec4(0, 0, 0.5f, 1)));
    EXPECT_EQ(Parts(camera->mViewRect), Parts(ZEVec2(640, 720)));
    EXPECT_TRUE(camera->mClear);
    // The JSON has no "Editor Camera" entry. That one may be absent and reads as false, yet it is
    // written out below.
    EXPECT_FALSE(camera->mEditorCamera);
    json written;
    camera->ToJson(written);
    EXPECT_EQ(written, json::parse(R"({"Clear?": true, "Editor Camera": false,
                                       "Viewport": {"w": 1.0, "x": 0.0, "y": 0.0, "z": 0.5},
                                       "Viewrect": {"x": 640.0, "y": 720.0}})"));
}

TEST_F(CameraTest, CameraJsonWithAMissingPartIsReportedAndShowsTheWholeWindow) {
    const json value = json::parse(R"({"Clear?": true, "Viewport": {"x": 0, "y": 0, "z": 0.5, "w": 1}})");
    JsonFileScope scope("./data/jsons/Broken.json");
    Camera* camera = nullptr;
    const std::string printed = TestKit::Printed([&] { camera = MakeCamera(&value); });
    EXPECT_NE(printed.find("./data/jsons/Broken.json"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Viewrect"), std::string::npos) << printed;
    EXPECT_EQ(Parts(camera->mViewRect), Parts(ZEVec2(1280, 720)));
    // The viewport in the JSON was complete, but one missing part discards the whole: 0.5 is not
    // kept and the default 1 stands.
    EXPECT_EQ(Parts(camera->mViewport), Parts(ZEVec4(0, 0, 1, 1)));
}

TEST_F(CameraTest, ZeroSizedWindowNeverReachesTheProjectionAsADivisor) {
    SetWindow(0, 0);
    Camera* made = MakeCamera();
    // With no window area to copy, the view rectangle becomes 1280 x 720 instead of 0 x 0.
    EXPECT_EQ(Parts(made->mViewRect), Parts(ZEVec2(1280, 720)));
    const json zero = json::parse(R"({"Clear?": false, "Viewport": {"x": 0, "y": 0, "z": 1, "w": 1},
                                      "Viewrect": {"x": 0, "y": 0}})");
    Camera* read = MakeCamera(&zero);
    // Covers both ways a zero can get in, from the window and from the JSON. A division by it
    // would show as infinity or NaN in the matrix or the converted point.
    for (Camera* camera : {made, read}) {
        ZEMtx44 m;
        camera->GetViewProjMatrix(m);
        for (float element : m.m)
            EXPECT_TRUE(std::isfinite(element));
        ZEVec2 point(0, 0);
        camera->ScreenToWorld(point);
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    }
}

TEST_F(CameraTest, ViewProjectionPutsTheCameraPositionAtTheCentreAndTheViewEdgesAtTheBorders) {
    const json value = json::parse(R"({"Clear?": false, "Viewport": {"x": 0, "y": 0, "z": 1, "w": 1},
                                       "Viewrect": {"x": 200, "y": 100}})");
    Camera* camera = MakeCamera(&value, 10, 5);
    ZEMtx44 m;
    camera->GetViewProjMatrix(m);
    struct PointCase {
        ZEVec3 world;
        float x, y;
    };
    // The view is 200 x 100 around (10, 5), so its half extents are 100 and 50: x 110 gives (110 -
    // 10) / 100 = 1 and y -45 gives (-45 - 5) / 50 = -1. Depth is not checked.
    const PointCase cases[] = {{{10, 5, -20}, 0, 0}, {{110, 5, -20}, 1, 0}, {{10, -45, -20}, 0, -1}};
    for (const PointCase& c : cases) {
        ZEVec3 clip = m * c.world;
        EXPECT_NEAR(clip.x, c.x, 1e-5) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(clip.y, c.y, 1e-5) << c.world.x << "," << c.world.y;
    }
}

TEST_F(CameraTest, ScreenToWorldMapsThroughTheViewportOrKeepsOnlyTheShiftOutsideIt) {
    struct PointCase {
        const char* label;
        ZEVec4 viewport;
        float angle;
        ZEVec2 screen;
        ZEVec2 world;
    };
    const float halfPi = 1.5707964f;
    // Screen points are measured from the window's centre. The left half spans pixels 0 to 640, so
    // its centre is at -320 and maps to the camera's position (30, 40). The point (100, 10) lies
    // outside that half and gets only half the window added: 100 + 640 = 740 and 10 + 360 = 370,
    // without the camera's position. A quarter turn carries (64, 0) to (0, 64), hence y 40 + 64.
    const PointCase cases[] = {
        {"centre", {0, 0, 1, 1}, 0, {0, 0}, {30, 40}},
        {"right edge counts as inside", {0, 0, 1, 1}, 0, {640, 0}, {30 + 640, 40}},
        {"left half, its centre", {0, 0, 0.5f, 1}, 0, {-320, 0}, {30, 40}},
        {"left half, a point right of it", {0, 0, 0.5f, 1}, 0, {100, 10}, {740, 370}},
        {"turned a quarter", {0, 0, 1, 1}, halfPi, {64, 0}, {30, 40 + 64}},
    };
    for (const PointCase& c : cases) {
        // The view width shrinks with the viewport, 640 units for the left half, so that one unit
        // stays one pixel in each case.
        const json value = {{"Clear?", false},
                            {"Viewport", {{"x", c.viewport.x}, {"y", c.viewport.y}, {"z", c.viewport.z}, {"w", c.viewport.w}}},
                            {"Viewrect", {{"x", 1280 * (c.viewport.z - c.viewport.x)}, {"y", 720}}}};
        Camera* camera = MakeCamera(&value, 30, 40, c.angle);
        ZEVec2 point = c.screen;
        camera->ScreenToWorld(point);
        EXPECT_NEAR(point.x, c.world.x, 1e-3) << c.label;
        EXPECT_NEAR(point.y, c.world.y, 1e-3) << c.label;
    }
}

TEST_F(CameraTest, SwitchKeepsTheFirstTwoOnAndTheLastOffInPlayAndTheOppositeInTheEditor) {
    struct SwitchCase {
        int count;
        bool editor;
        std::vector<bool> enabled;
    };
    // The rule for the last camera wins over the one for the first two. In play a single camera is
    // therefore off, and of two only the first is on; in the editor a single camera is on. With
    // four, the third falls under neither rule and keeps the false it was given below.
    const SwitchCase cases[] = {
        {1, false, {false}},
        {2, false, {true, false}},
        {3, false, {true, true, false}},
        {4, false, {true, true, false, false}},
        {3, true, {false, false, true}},
        {1, true, {true}},
    };
    for (const SwitchCase& c : cases) {
        // Cameras of the previous case must not count in this one, so the space is replaced by a
        // new one.
        GetSingleton<Scene>()->RemoveSpaces();
        SetUp();
        std::vector<Camera*> cameras;
        for (int i = 0; i < c.count; ++i) {
            cameras.push_back(MakeCamera());
            // Cameras between the second and the last are left as they are.
            cameras.back()->mEnabled = false;
        }
        GetSingleton<Graphics>()->SwitchCameras(c.editor);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(cameras[static_cast<size_t>(i)]->mEnabled, c.enabled[static_cast<size_t>(i)])
                << c.count << " cameras, editor " << c.editor << ", camera " << i;
    }
}

TEST_F(CameraTest, CameraLeavesEveryCameraListWhenItShutsDown) {
    Camera* kept = MakeCamera();
    Camera* leaving = MakeCamera();
    Graphics* graphics = GetSingleton<Graphics>();
    // The camera is already listed from its initialisation; adding it again must not list it
    // twice.
    graphics->AddCamera(mSpace, leaving);
    EXPECT_EQ(graphics->mCameras[mSpace], (std::vector<Camera*>{kept, leaving}));
    leaving->Shutdown();
    // A repeated shutdown must find nothing more to remove and leave the other camera listed.
    leaving->Shutdown();
    EXPECT_EQ(graphics->mCameras[mSpace], (std::vector<Camera*>{kept}));
}

} // namespace
} // namespace ZEL
