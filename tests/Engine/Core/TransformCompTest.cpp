/*
 * Checks how TransformComp derives world transforms from local ones and keeps the links between
 * parent and child in step. AddRoot places an initialised object at the top of the space; a test
 * then attaches, detaches or turns something and calls Space::Update, whose pass recomputes
 * mWorld. Between a change and the next Update a world value is out of date, so tests of world
 * values run a pass before they compare. A link has two sides, mParentTransform in the child and
 * mChildTransforms in the parent, and both must agree.
 */
#include "Engine/Core/TransformComp.h"
#include "Engine/Math/MathUtils.h"
#include "ObjectProbes.h"

#include <gtest/gtest.h>

namespace ZEL {
namespace {

using TestKit::MakeObject;

// An absolute margin, wide enough for float rounding in sines and cosines at coordinates of around
// ten.
constexpr float kTolerance = 1e-4f;

// Rotations are compared as plain numbers without taking off full turns, so an expected angle must
// be given in the same turn as the computed one.
void ExpectNear(const Transform& actual, const Transform& expected, const char* what) {
    EXPECT_NEAR(actual.mPosition.x, expected.mPosition.x, kTolerance) << what;
    EXPECT_NEAR(actual.mPosition.y, expected.mPosition.y, kTolerance) << what;
    EXPECT_NEAR(actual.mPosition.z, expected.mPosition.z, kTolerance) << what;
    EXPECT_NEAR(actual.mScale.x, expected.mScale.x, kTolerance) << what;
    EXPECT_NEAR(actual.mScale.y, expected.mScale.y, kTolerance) << what;
    EXPECT_NEAR(actual.mRotation, expected.mRotation, kTolerance) << what;
}

class TransformCompTest : public TestKit::ObjectModelTest {
protected:
    void SetUp() override {
        ObjectModelTest::SetUp();
        mSpace = AddSpace("Main");
    }

    // An initialised object at the top of the space with that local transform.
    GameObject* AddRoot(const std::string& name, const Transform& local) {
        GameObject* object = MakeObject(name);
        object->GetComp<TransformComp>()->mLocal = local;
        // The flag true keeps the local values just set; with false the attachment might recompute
        // them.
        mSpace->AddChild(object, true);
        // Comes after AddChild because the transform joins the root list of its object's space
        // here, and an object without a space joins none.
        object->Initialize();
        return object;
    }

    static TransformComp* T(GameObject* object) { return object->GetComp<TransformComp>(); }

    Space* mSpace = nullptr;
};

TEST_F(TransformCompTest, RootWorldEqualsItsLocalAfterAPass) {
    // Each field has a value of its own, so mixed-up or dropped fields would show.
    GameObject* root = AddRoot("Root", Transform(ZEVec3(3.0f, -4.0f, 2.0f), ZEVec2(2.0f, 0.5f), 1.0f));
    mSpace->Update();
    ExpectNear(T(root)->mWorld, T(root)->mLocal, "root");
}

TEST_F(TransformCompTest, ChildWorldComposesTheParentWorldWithItsLocal) {
    GameObject* parent = AddRoot("Parent", Transform(ZEVec3(10.0f, 0.0f, 1.0f), ZEVec2(2.0f, 2.0f), kPi / 2));
    GameObject* child = MakeObject("Child");
    T(child)->mLocal = Transform(ZEVec3(1.0f, 0.0f, 2.0f), ZEVec2(1.0f, 1.0f), 0.0f);
    parent->AddChild(child, true);
    child->Initialize();
    mSpace->Update();
    // The child's (1, 0) is scaled by 2 to (2, 0), turned a quarter to (0, 2) and moved by (10, 0)
    // to (10, 2). Depth is only added, 1 + 2 = 3; scales multiply and rotations add.
    ExpectNear(T(child)->mWorld, Transform(ZEVec3(10.0f, 2.0f, 3.0f), ZEVec2(2.0f, 2.0f), kPi / 2), "child");
}

struct AttachCase {
    const char* what;
    Transform parent;
    Transform child; // a root's local, hence its world
};

// To stay in place, the child of the scaled parent needs the local position (6 / 2, -2 / 4) = (3,
// -0.5) and scale (1.5, 0.25). For the turned parent the offset (1, 0) - (5, 5) = (-4, -5), turned
// back a quarter, is (-5, 4), with rotation pi - pi / 2.
const AttachCase kAttachCases[] = {
    {"identity parent", Transform(), Transform(ZEVec3(1.0f, 2.0f, 3.0f), ZEVec2(1.0f, 1.0f), 0.3f)},
    {"scaled parent", Transform(ZEVec3(0.0f, 0.0f, 0.0f), ZEVec2(2.0f, 4.0f), 0.0f),
     Transform(ZEVec3(6.0f, -2.0f, 0.0f), ZEVec2(3.0f, 1.0f), 0.0f)},
    {"turned parent", Transform(ZEVec3(5.0f, 5.0f, 0.0f), ZEVec2(1.0f, 1.0f), kPi / 2),
     Transform(ZEVec3(1.0f, 0.0f, 0.0f), ZEVec2(1.0f, 1.0f), kPi)},
    {"deeper parent", Transform(ZEVec3(-3.0f, 1.0f, 5.0f), ZEVec2(0.5f, 0.5f), -0.7f),
     Transform(ZEVec3(2.0f, 2.0f, 1.0f), ZEVec2(2.0f, 3.0f), 0.2f)},
};

TEST_F(TransformCompTest, AttachingWithoutKeepLocalKeepsTheChildsWorldPlacement) {
    for (const AttachCase& c : kAttachCases) {
        GameObject* parent = AddRoot("Parent", c.parent);
        GameObject* child = AddRoot("Child", c.child);
        // Fills both worlds before the attachment, so that the child has a world placement to
        // keep.
        mSpace->Update();
        parent->AddChild(child, false);
        mSpace->Update();
        ExpectNear(T(child)->mWorld, c.child, c.what);
        EXPECT_EQ(T(child)->mParentTransform, T(parent)) << c.what;
        // Deletes this case's objects, so the next case starts with an empty space.
        mSpace->Shutdown();
    }
}

TEST_F(TransformCompTest, AttachingWithKeepLocalKeepsTheChildsLocalValues) {
    for (const AttachCase& c : kAttachCases) {
        GameObject* parent = AddRoot("Parent", c.parent);
        GameObject* child = AddRoot("Child", c.child);
        mSpace->Update();
        parent->AddChild(child, true);
        mSpace->Update();
        ExpectNear(T(child)->mLocal, c.child, c.what);
        // With its local values kept, the child moves: under the scaled parent (6, -2) ends up at
        // (12, -8), with scale (6, 4).
        ExpectNear(T(child)->mWorld, c.parent.Concat(c.child), c.what);
        mSpace->Shutdown();
    }
}

TEST_F(TransformCompTest, AttachingTheSameChildTwiceListsItOnce) {
    GameObject* parent = AddRoot("Parent", Transform());
    GameObject* child = AddRoot("Child", Transform());
    // Calls the transform directly instead of going through GameObject::AddChild. The two calls
    // differ in the keep-local flag, to show that it has no bearing on the list.
    T(parent)->AttachChild(child, true);
    T(parent)->AttachChild(child, false);
    EXPECT_EQ(T(parent)->mChildTransforms.size(), 1u);
}

TEST_F(TransformCompTest, AttachingAChildOfAnotherTransformTakesItOffThatOne) {
    GameObject* left = AddRoot("Left", Transform());
    GameObject* right = AddRoot("Right", Transform());
    GameObject* child = MakeObject("Child");
    left->AddChild(child, true);
    T(right)->AttachChild(child, true);
    // If the child stayed in Left's list too, a pass would reach it from two parents and the later
    // one would decide its world.
    EXPECT_TRUE(T(left)->mChildTransforms.empty());
    EXPECT_EQ(T(right)->mChildTransforms, std::vector<TransformComp*>{T(child)});
}

TEST_F(TransformCompTest, DetachingFromAnotherTransformStillLeavesTheListsAgreeingWithTheLinks) {
    GameObject* left = AddRoot("Left", Transform());
    GameObject* right = AddRoot("Right", Transform());
    GameObject* child = MakeObject("Child");
    left->AddChild(child, true);
    // Right is asked to let go of a child that hangs on Left. The child's link is cleared all the
    // same, so the entry has to be taken from Left's list; searching only Right's would leave Left
    // pointing at a child that no longer points back.
    T(right)->DetachChild(child);
    EXPECT_EQ(T(child)->mParentTransform, nullptr);
    EXPECT_TRUE(T(left)->mChildTransforms.empty());
}

struct DetachCase {
    const char* what;
    Transform parentLocal;
    Transform childLocal;
};

TEST_F(TransformCompTest, DetachedChildKeepsItsWorldPositionAndTakesTheParentsLocalScale) {
    // In the first case the detached child gets its world position (10, 2, 3), the scale 2 * 1 and
    // its own rotation 0.25, not the world's pi / 2 + 0.25. In the second it gets (2, 3 + 3) = (2,
    // 6, 0), the scale (1, 6) and rotation -1.
    const DetachCase cases[] = {
        {"quarter turn, double scale", Transform(ZEVec3(10.0f, 0.0f, 1.0f), ZEVec2(2.0f, 2.0f), kPi / 2),
         Transform(ZEVec3(1.0f, 0.0f, 2.0f), ZEVec2(1.0f, 1.0f), 0.25f)},
        {"unequal scale", Transform(ZEVec3(0.0f, 3.0f, 0.0f), ZEVec2(2.0f, 3.0f), 0.0f),
         Transform(ZEVec3(1.0f, 1.0f, 0.0f), ZEVec2(0.5f, 2.0f), -1.0f)},
    };
    for (const DetachCase& c : cases) {
        GameObject* parent = AddRoot("Parent", c.parentLocal);
        GameObject* child = MakeObject("Child");
        T(child)->mLocal = c.childLocal;
        parent->AddChild(child, true);
        child->Initialize();
        mSpace->Update();
        // A copy, not a reference, so that it still holds the placement from before the
        // detachment.
        const Transform world = T(child)->mWorld;

        // No pass follows before the comparison: detaching sets the local values itself.
        parent->RemoveChild(child);
        const Transform& local = T(child)->mLocal;
        EXPECT_EQ(T(child)->mParentTransform, nullptr) << c.what;
        EXPECT_TRUE(T(parent)->mChildTransforms.empty()) << c.what;
        ExpectNear(local,
                   Transform(world.mPosition,
                             ZEVec2(c.parentLocal.mScale.x * c.childLocal.mScale.x,
                                    c.childLocal.mScale.y * c.parentLocal.mScale.y),
                             c.childLocal.mRotation),
                   c.what);
        mSpace->Shutdown();
    }
}

TEST_F(TransformCompTest, SetWorldRotationGivesThatWorldRotationUnderATurnedParent) {
    GameObject* parent = AddRoot("Parent", Transform(ZEVec3(0.0f, 0.0f, 0.0f), ZEVec2(1.0f, 1.0f), 0.6f));
    GameObject* child = MakeObject("Child");
    parent->AddChild(child, true);
    child->Initialize();
    mSpace->Update();
    // The local rotation has to become -0.4 - 0.6 = -1, so that the pass, adding the parent's 0.6,
    // arrives at -0.4.
    T(child)->SetWorldRotation(-0.4f);
    mSpace->Update();
    EXPECT_NEAR(T(child)->mWorld.mRotation, -0.4f, kTolerance);
}

TEST_F(TransformCompTest, ReadsAndWritesItsLocalValuesAndKeepsTheWorldUntilAPass) {
    // Every number here is exact in a float, so the round trip can be compared for equality. The
    // JSON library treats 1 and 1.0 as equal, so the number type does not matter.
    const json given = json::parse(R"({"Postion": {"x": 1, "y": 2, "z": 3}, "Scale": {"x": 4, "y": 5}, "Rotation": 0.5})");
    TransformComp transform;
    transform.FromJson(given);
    // Reading fills only the local values. This component belongs to no object, so no pass will
    // reach it and its world stays the identity.
    ExpectNear(transform.mWorld, Transform(), "world before a pass");
    json written;
    transform.ToJson(written);
    EXPECT_EQ(written, given);
}

TEST_F(TransformCompTest, ObjectOutsideAnySpaceNeitherJoinsNorLeavesARootList) {
    GameObject loose;
    loose.AddComp<TransformComp>();
    // The object was never added to a space, so both start-up and shut-down have to manage without
    // a root list.
    loose.Initialize();
    loose.Shutdown();
    EXPECT_TRUE(mSpace->mRootTransforms.empty());
}

TEST_F(TransformCompTest, ParentTransformDeletedFirstLeavesNoLinkBehind) {
    // Created through the factory because MakeObject would already give the parent a transform,
    // and this test needs to add it after the child.
    GameObject* parent = GetSingleton<Factory>()->Create<GameObject>();
    parent->mName = "Parent";
    mSpace->AddChild(parent, true);
    GameObject* child = MakeObject("Child");
    // Added before the parent had a transform, the child is linked to it by its own start-up only.
    parent->AddChild(child, true);
    TransformComp* parentTransform = parent->AddComp<TransformComp>();
    child->Initialize();
    ASSERT_EQ(T(child)->mParentTransform, parentTransform);

    // The child outlives its parent's transform here, so removing that transform has to clear the
    // child's pointer to it.
    parent->RemoveComp(parentTransform);
    EXPECT_EQ(T(child)->mParentTransform, nullptr);
    // Nothing is compared afterwards: the pass itself is the check, as it would follow any link
    // left to the deleted transform.
    mSpace->Update();
}

} // namespace
} // namespace ZEL
