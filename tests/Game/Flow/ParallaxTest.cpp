// Parallax layers: which announced camera a layer copies, where it then stands (under a parent
// too), its file keys; and the camera sender's single announcement.
#include "Engine/App/Scene.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Game/Flow/CameraController.h"
#include "Game/Flow/CameraSender.h"
#include "Game/Flow/ParallaxComponent.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace ZEL {
namespace {

// A parallax layer copies an announced camera: its x scaled by the layer's speed, its height,
// depth and view unchanged. The tests add layers and cameras to one space, announce cameras by
// messages to the scene, and call the layer's update to see where it stands. A layer must be
// started before the announcement, since it learns of cameras only from messages it hears. No
// transform pass runs here, so world places are written by hand and the layer has to write both
// its local and its world place. The last test listens on the space itself for the camera sender's
// message.
class ParallaxTest : public testing::Test {
protected:
    void SetUp() override {
        mSpace = GetSingleton<Factory>()->Create<Space>();
        mSpace->mName = "Background";
        mSpace->mSpace = mSpace;
        GetSingleton<Scene>()->mSpaces.push_back(mSpace);
    }
    void TearDown() override {
        // The space and its components go while the singletons they may reach are still there.
        GetSingleton<Scene>()->RemoveSpaces();
        DeleteSingletons();
    }

    // An object with a transform at the point (world and local) and, unless told otherwise, a camera.
    GameObject* AddCameraObject(const char* name, const ZEVec3& at, const ZEVec2& view, bool camera = true) {
        GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
        object->mName = name;
        mSpace->AddChild(object, true);
        TransformComp* transform = object->AddComp<TransformComp>();
        transform->mLocal.mPosition = at;
        // The layer reads the camera's world place, and nothing here derives it from the local
        // one, so both are set.
        transform->mWorld.mPosition = at;
        if (camera)
            object->AddComp<Camera>()->mViewRect = view;
        return object;
    }
    parallaxComponent* AddLayer(const json& keys, bool camera = true) {
        // The layer starts at x 0 and y 0 with depth 20 and a 1 by 1 view, so an x still at 0
        // shows that it has not moved, and any copied depth or view differs from its own.
        GameObject* object = AddCameraObject("Layer", ZEVec3(0, 0, 20), ZEVec2(1, 1), camera);
        parallaxComponent* layer = object->AddComp<parallaxComponent>();
        // The keys are read first, so speed, index and the editor choice are in place when Start
        // runs.
        layer->FromJson(keys);
        layer->Start();
        return layer;
    }
    // As a player camera's controller announces it: the controller carries the index.
    static void AnnouncePlayerCamera(GameObject* camera, int32_t index) {
        cameraController* controller = camera->GetComp<cameraController>();
        // One camera can be announced more than once in a test; its controller is reused, so the
        // object never gets a second one with a different index.
        if (!controller)
            controller = camera->AddComp<cameraController>();
        // The index goes into the controller as well as the message, because a layer does not
        // accept a camera object that has no controller.
        controller->mIndex = index;
        playerCameraCreated message;
        message.mPlayerIndex = index;
        message.mCamera = camera;
        Dispatcher()->SendMessage(GetSingleton<Scene>(), &message);
    }
    static void AnnounceEditorCamera(GameObject* camera) {
        editorCameraCreated message;
        message.mCamera = camera;
        Dispatcher()->SendMessage(GetSingleton<Scene>(), &message);
    }
    static ZEVec3 WorldOf(const parallaxComponent* layer) { return layer->mTransform->mWorld.mPosition; }

    Space* mSpace = nullptr;
};

TEST_F(ParallaxTest, ALayerStandsAtItsSpeedTimesTheCamerasXWithTheCamerasHeightDepthAndView) {
    parallaxComponent* layer = AddLayer({{"speed", 0.5}, {"editor?", false}});
    GameObject* camera = AddCameraObject("Camera", ZEVec3(100, 20, 7), ZEVec2(16, 4.5f));
    layer->Update();
    EXPECT_EQ(WorldOf(layer).x, 0.0f) << "nothing announced yet";
    AnnouncePlayerCamera(camera, 0);
    layer->Update();
    // Only x is scaled: 0.5 * 100 = 50. Height 20 and depth 7 are taken over as they are.
    EXPECT_FLOAT_EQ(WorldOf(layer).x, 50.0f);
    EXPECT_FLOAT_EQ(WorldOf(layer).y, 20.0f);
    EXPECT_FLOAT_EQ(WorldOf(layer).z, 7.0f);
    EXPECT_FLOAT_EQ(layer->mTransform->mLocal.mPosition.x, 50.0f) << "a root: local and world alike";
    EXPECT_FLOAT_EQ(layer->mCamera->mViewRect.x, 16.0f);
    EXPECT_FLOAT_EQ(layer->mCamera->mViewRect.y, 4.5f);

    // Every frame: the camera moves on, the layer follows.
    camera->GetComp<TransformComp>()->mWorld.mPosition = ZEVec3(-30, 2, 7);
    camera->GetComp<Camera>()->mViewRect = ZEVec2(8, 2.25f);
    layer->Update();
    // 0.5 * -30 = -15: the place is worked out anew from the camera each time, not added to the
    // earlier 50, and no second announcement is needed.
    EXPECT_FLOAT_EQ(WorldOf(layer).x, -15.0f);
    EXPECT_FLOAT_EQ(WorldOf(layer).y, 2.0f);
    EXPECT_FLOAT_EQ(layer->mCamera->mViewRect.x, 8.0f);
}

TEST_F(ParallaxTest, ALayerFollowsTheCameraOfItsIndexAnnouncedLast) {
    // With speed 1 the layer's x equals the followed camera's x, so 10, 20 or 30 tells which
    // camera it follows.
    parallaxComponent* layer = AddLayer({{"speed", 1.0}, {"editor?", false}, {"Index", 1}});
    GameObject* first = AddCameraObject("Camera", ZEVec3(10, 0, 0), ZEVec2(4, 4));
    GameObject* second = AddCameraObject("Camera", ZEVec3(20, 0, 0), ZEVec2(4, 4));
    GameObject* again = AddCameraObject("Camera", ZEVec3(30, 0, 0), ZEVec2(4, 4));
    AnnouncePlayerCamera(first, 0);
    layer->Update();
    EXPECT_FLOAT_EQ(WorldOf(layer).x, 0.0f) << "the first player's camera is not its own";
    AnnouncePlayerCamera(second, 1);
    // The other player's camera is announced last on purpose: the index decides, not merely the
    // latest message.
    AnnouncePlayerCamera(first, 0);
    layer->Update();
    EXPECT_FLOAT_EQ(WorldOf(layer).x, 20.0f);
    // A second camera with the layer's own index replaces the first one, as when a camera is made
    // again.
    AnnouncePlayerCamera(again, 1);
    layer->Update();
    EXPECT_FLOAT_EQ(WorldOf(layer).x, 30.0f);
    AnnounceEditorCamera(first);
    layer->Update();
    EXPECT_FLOAT_EQ(WorldOf(layer).x, 30.0f) << "not an editor layer";
    // A camera object without a controller is nobody's camera, whatever the message says.
    GameObject* stray = AddCameraObject("Camera", ZEVec3(40, 0, 0), ZEVec2(4, 4));
    playerCameraCreated message;
    message.mPlayerIndex = 1;
    message.mCamera = stray;
    Dispatcher()->SendMessage(GetSingleton<Scene>(), &message);
    layer->Update();
    EXPECT_FLOAT_EQ(WorldOf(layer).x, 30.0f);
}

TEST_F(ParallaxTest, AnEditorLayerFollowsTheEditorCameraOnly) {
    // The index matches the player camera announced below, so the editor flag alone keeps the
    // layer from following it.
    parallaxComponent* layer = AddLayer({{"speed", 2.0}, {"editor?", true}, {"Index", 1}});
    GameObject* player = AddCameraObject("Camera", ZEVec3(10, 1, 0), ZEVec2(4, 4));
    GameObject* editor = AddCameraObject("Editor Camera", ZEVec3(3, 4, 5), ZEVec2(16, 9));
    AnnouncePlayerCamera(player, 1);
    layer->Update();
    EXPECT_FLOAT_EQ(WorldOf(layer).x, 0.0f);
    AnnounceEditorCamera(editor);
    layer->Update();
    // 2.0 * 3 = 6, while the height 4 is copied unscaled.
    EXPECT_FLOAT_EQ(WorldOf(layer).x, 6.0f);
    EXPECT_FLOAT_EQ(WorldOf(layer).y, 4.0f);
    EXPECT_FLOAT_EQ(layer->mCamera->mViewRect.y, 9.0f);
}

TEST_F(ParallaxTest, UnderAParentTheLocalPlaceIsTheWorldPlaceSeenFromTheParent) {
    parallaxComponent* layer = AddLayer({{"speed", 0.5}, {"editor?", false}});
    GameObject* parent = AddCameraObject("Holder", ZEVec3(10, 2, 0), ZEVec2(1, 1), false);
    TransformComp* holder = parent->GetComp<TransformComp>();
    holder->mLocal.mScale = ZEVec2(2, 4);
    // The holder has no transform above it, so its world transform equals its local one; it is
    // copied by hand because the layer's local place is computed from the parent's world.
    holder->mWorld = holder->mLocal;
    // The layer was started before it got this parent, so its update has to use the parent it has
    // now.
    parent->AddChild(layer->mOwner, true);
    GameObject* camera = AddCameraObject("Camera", ZEVec3(100, 20, 3), ZEVec2(4, 4));
    AnnouncePlayerCamera(camera, 0);
    layer->Update();
    EXPECT_FLOAT_EQ(WorldOf(layer).x, 50.0f);
    EXPECT_FLOAT_EQ(WorldOf(layer).y, 20.0f);
    // The parent's place is taken off and the rest divided by its scale: (50 - 10) / 2 = 20 for x
    // and (20 - 2) / 4 = 4.5 for y. Depth has no scale: 3 - 0 = 3.
    EXPECT_FLOAT_EQ(layer->mTransform->mLocal.mPosition.x, 20.0f);
    EXPECT_FLOAT_EQ(layer->mTransform->mLocal.mPosition.y, 4.5f);
    EXPECT_FLOAT_EQ(layer->mTransform->mLocal.mPosition.z, 3.0f);
}

TEST_F(ParallaxTest, ALayerWithoutACameraNeverMovesAndAShutDownLayerHearsNothing) {
    // This layer has no camera component of its own. The announced camera would put it at 0.5 *
    // 100 = 50, so an x of 0 shows that it was left alone.
    parallaxComponent* still = AddLayer({{"speed", 0.5}, {"editor?", false}}, false);
    GameObject* camera = AddCameraObject("Camera", ZEVec3(100, 20, 3), ZEVec2(4, 4));
    AnnouncePlayerCamera(camera, 0);
    still->Update();
    EXPECT_FLOAT_EQ(WorldOf(still).x, 0.0f);

    parallaxComponent* layer = AddLayer({{"speed", 0.5}, {"editor?", false}});
    // Started again by the menus, still one handler; shut down, none.
    layer->Start();
    // One Shutdown has to undo both starts; a handler left from the second would move the layer to
    // 50.
    layer->Shutdown();
    AnnouncePlayerCamera(camera, 0);
    layer->Update();
    EXPECT_FLOAT_EQ(WorldOf(layer).x, 0.0f);
}

TEST_F(ParallaxTest, TheLayersKeysAreReadIndexWhenPresentAndWrittenInOrder) {
    parallaxComponent layer;
    // A fresh layer follows index 0, so 1 makes it visible if reading without the key resets the
    // index.
    layer.mIndex = 1;
    layer.FromJson({{"speed", 0.25}, {"editor?", true}});
    EXPECT_FLOAT_EQ(layer.mSpeed, 0.25f);
    EXPECT_TRUE(layer.mEditor);
    EXPECT_EQ(layer.mIndex, 1) << "no \"Index\": kept";
    json written;
    layer.ToJson(written);
    // The JSON library keeps object keys sorted by character code, so the capital "I" comes before
    // "e" and "s".
    EXPECT_EQ(written.dump(), R"({"Index":1,"editor?":true,"speed":0.25})");

    parallaxComponent missing;
    // A missing key is reported and its field keeps its value, and the keys that are present are
    // still read.
    const std::string printed = TestKit::Printed([&] { missing.FromJson({{"Index", 2}}); });
    EXPECT_NE(printed.find("\"speed\" is missing"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\"editor?\" is missing"), std::string::npos) << printed;
    EXPECT_FLOAT_EQ(missing.mSpeed, 1.0f);
    EXPECT_EQ(missing.mIndex, 2);
}

TEST_F(ParallaxTest, ACameraSenderAnnouncesItsObjectToItsSpaceInItsFirstUpdateOnly) {
    // The cameras are kept in a list rather than a flag, so that a repeated announcement shows up
    // in its size.
    struct Heard {
        void On(spaceCamera* message) { mCameras.push_back(message->mCamera); }
        std::vector<GameObject*> mCameras;
    } heard;
    Dispatcher()->Subscribe(mSpace, &heard, &Heard::On);
    GameObject* object = AddCameraObject("Camera", ZEVec3(), ZEVec2(1, 1));
    CameraSender* sender = object->AddComp<CameraSender>();
    sender->Start();
    // Nothing is sent during Start, so a listener that subscribes in its own Start hears the
    // message whichever of the two starts first.
    EXPECT_TRUE(heard.mCameras.empty());
    for (int frame = 0; frame < 3; ++frame)
        sender->FrameUpdate();
    ASSERT_EQ(heard.mCameras.size(), 1u);
    EXPECT_EQ(heard.mCameras[0], object);
    EXPECT_TRUE(sender->mSent);
    // The listener is a local of this test and is gone before TearDown runs, so the dispatcher
    // must not keep a pointer to it.
    Dispatcher()->Unsubscribe(mSpace, &Heard::On);
}

} // namespace
} // namespace ZEL
