/*
 * Covers the tree of game objects: reading and writing it as JSON, adding and removing components,
 * and moving children between parents and spaces. Probe components log their events under their
 * object's name, which lets a test tell an object that was moved from one that was destroyed.
 * Objects hang below spaces that the Scene singleton lists. A child taken off its parent goes to
 * one of those spaces, so that it still has an owner to delete it.
 */
#include "Engine/App/Scene.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "ObjectProbes.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

namespace ZEL {
namespace {

using TestKit::EventsOf;
using TestKit::MakeObject;
using TestKit::ProbeComp;
using TestKit::ProbeCompChild;

// A component whose reader asks the JSON library for a key that is not there.
class StrictComp : public IComp {
public:
    ZEL_TYPE(StrictComp, IComp)
    void AddToSystem() override {}
    void RemoveFromSystem() override {}
    // at() throws when the key is missing, before anything is assigned, so mValue keeps its 3.
    void FromJson(const json& value) override { mValue = value.at("Needed").get<int>(); }
    int mValue = 3;
};

class GameObjectTest : public TestKit::ObjectModelTest {
protected:
    void SetUp() override {
        ObjectModelTest::SetUp();
        // Components are made by name when they are read, so the class must be registered before a
        // test's JSON mentions it.
        GetSingleton<Factory>()->Register<StrictComp>();
    }

    // Reads the value into a fresh object and returns what was printed meanwhile.
    std::string ReadCapturing(GameObject& object, const json& value) {
        // The scope supplies the file name that reports start with and has to last for the whole
        // read. The file itself is not opened.
        JsonFileScope file("data/jsons/objects.json");
        return TestKit::Printed([&] { object.ReadJson(value); });
    }
};

// The exact text the writer must produce, with sorted keys and an indent of four. "Postion" is the
// key as the transform reads and writes it, so its spelling is part of the format. The lid's Uid
// 4294967295 is 0xFFFFFFFF, the value of an object that was given none.
const char* const kCrateJson = R"({
    "Children": [
        {
            "Children": null,
            "Components": null,
            "Enabled": true,
            "Name": "Lid",
            "Tag": "",
            "Uid": 4294967295
        }
    ],
    "Components": [
        {
            "Postion": {
                "x": 1.0,
                "y": 2.0,
                "z": 3.0
            },
            "Rotation": 0.5,
            "Scale": {
                "x": 4.0,
                "y": 5.0
            },
            "_type": "TransformComp"
        },
        {
            "Value": 7,
            "_type": "ProbeComp"
        }
    ],
    "Enabled": true,
    "Name": "Crate",
    "Tag": "Box",
    "Uid": 12
})";

TEST_F(GameObjectTest, WritesEveryKeySortedWithEmptyListsAsNull) {
    std::unique_ptr<GameObject> crate(GetSingleton<Factory>()->Create<GameObject>());
    crate->mName = "Crate";
    crate->mTag = "Box";
    crate->mUid = 12;
    TransformComp* transform = crate->AddComp<TransformComp>();
    // Every number differs, so two swapped fields would show in the text. The constructor takes
    // position, scale, rotation; the JSON lists them by key name.
    transform->mLocal = Transform(ZEVec3(1.0f, 2.0f, 3.0f), ZEVec2(4.0f, 5.0f), 0.5f);
    crate->AddComp<ProbeComp>()->mValue = 7;
    GameObject* lid = GetSingleton<Factory>()->Create<GameObject>();
    lid->mName = "Lid";
    crate->AddChild(lid, true);

    json written;
    crate->WriteJson(written);
    EXPECT_EQ(written.dump(4), kCrateJson);
}

TEST_F(GameObjectTest, ReadsBackWhatItWrites) {
    GameObject crate;
    // Reading the text and writing it again must give the same text, which catches a field that is
    // handled in one direction only.
    crate.ReadJson(json::parse(kCrateJson));
    ASSERT_EQ(crate.mChildren.size(), 1u);
    EXPECT_EQ(crate.mChildren[0]->mUid, 0xFFFFFFFFu);
    EXPECT_TRUE(crate.mChildren[0]->mComponents.empty());
    EXPECT_EQ(crate.mChildren[0]->mParent, &crate);

    json written;
    crate.WriteJson(written);
    EXPECT_EQ(written.dump(4), kCrateJson);
}

TEST_F(GameObjectTest, ComponentReadsItsEntryBeforeItHasAnOwner) {
    GameObject crate;
    crate.ReadJson(json::parse(kCrateJson));
    auto* probe = crate.GetComp<ProbeComp>();
    ASSERT_NE(probe, nullptr);
    // The probe noted its owner while it was being read, and there was none: mOwner is set
    // afterwards. A FromJson therefore must not use mOwner.
    EXPECT_EQ(probe->mOwnerWhileRead, nullptr);
    EXPECT_EQ(probe->mOwner, &crate);
    EXPECT_EQ(probe->mValue, 7);
}

TEST_F(GameObjectTest, ReadingNullEmptiesComponentsAndChildrenOnly) {
    Space* main = AddSpace("Main");
    GameObject* crate = MakeObject("Crate");
    main->AddChild(crate, true);
    GameObject* lid = MakeObject("Lid");
    crate->AddChild(lid, true);

    // Null stands for an object with nothing in it: the components are shut down and deleted and
    // the children taken off, but plain fields such as the name keep their values.
    crate->ReadJson(nullptr);
    EXPECT_TRUE(crate->mComponents.empty());
    EXPECT_TRUE(crate->mChildren.empty());
    EXPECT_EQ(crate->mName, "Crate");
    EXPECT_EQ(EventsOf("Crate"), (std::vector<std::string>{"Shutdown", "Deleted"}));
    // The child was taken off, not destroyed: it lives on at the top of "Main".
    EXPECT_TRUE(EventsOf("Lid").empty());
    EXPECT_EQ(lid->mParent, main);
    EXPECT_EQ(main->mChildren.back(), lid);
}

// One way to damage a sound object. spoil changes the JSON, owner and key must both appear in the
// report, and keptDefault checks that the affected field still has its default and that the rest
// was read.
struct BadKeyCase {
    const char* what;
    std::function<void(json&)> spoil;
    const char* owner; // nullptr: nothing is to be reported
    const char* key;
    std::function<bool(const GameObject&)> keptDefault;
};

TEST_F(GameObjectTest, MissingOrMistypedKeyIsReportedWithFileObjectAndKey) {
    // Complete and correct, so that the key a case spoils is the only thing there is to report.
    const json good = {{"Name", "Crate"}, {"Tag", ""},          {"Uid", 12},
                       {"Enabled", true}, {"Components", nullptr}, {"Children", nullptr}};
    const BadKeyCase cases[] = {
        {"good", [](json&) {}, nullptr, nullptr, [](const GameObject& o) { return o.mName == "Crate" && o.mUid == 12; }},
        {"no name", [](json& j) { j.erase("Name"); }, "(unnamed)", "Name",
         [](const GameObject& o) { return o.mName.empty(); }},
        {"tag a number", [](json& j) { j["Tag"] = 5; }, "Crate", "Tag", [](const GameObject& o) { return o.mTag.empty(); }},
        {"uid a string", [](json& j) { j["Uid"] = "x"; }, "Crate", "Uid",
         [](const GameObject& o) { return o.mUid == 0xFFFFFFFFu; }},
        // Converting a number an integer cannot hold is undefined: it is told and not read.
        {"uid of 1e300", [](json& j) { j["Uid"] = 1e300; }, "Crate", "Uid",
         [](const GameObject& o) { return o.mUid == 0xFFFFFFFFu; }},
        {"enabled a string", [](json& j) { j["Enabled"] = "no"; }, "Crate", "Enabled",
         [](const GameObject& o) { return o.mEnabled; }},
        {"components a number", [](json& j) { j["Components"] = 3; }, "Crate", "Components",
         [](const GameObject& o) { return o.mComponents.empty(); }},
        {"children missing", [](json& j) { j.erase("Children"); }, "Crate", "Children",
         [](const GameObject& o) { return o.mChildren.empty(); }},
        {"component without type", [](json& j) { j["Components"] = json::array({{{"Value", 1}}}); }, "Crate", "_type",
         [](const GameObject& o) { return o.mComponents.empty(); }},
        {"transform without position",
         [](json& j) {
             // Everything but the position is present. The scale of 2 is checked afterwards to
             // show that reading goes on past the missing key.
             j["Components"] = json::array({{{"_type", "TransformComp"}, {"Scale", {{"x", 2}, {"y", 2}}}, {"Rotation", 0}}});
         },
         "Crate", "Postion",
         [](const GameObject& o) {
             auto* t = o.GetComp<TransformComp>();
             return t && t->mLocal.mPosition.x == 0.0f && t->mLocal.mScale.x == 2.0f;
         }},
        {"component value mistyped",
         [](json& j) { j["Components"] = json::array({{{"_type", "ProbeComp"}, {"Value", "seven"}}}); }, "Crate", "Value",
         [](const GameObject& o) { return o.GetComp<ProbeComp>() && o.GetComp<ProbeComp>()->mValue == 0; }},
        {"component reader throws", [](json& j) { j["Components"] = json::array({{{"_type", "StrictComp"}}}); },
         "Crate", "StrictComp",
         [](const GameObject& o) { return o.GetComp<StrictComp>() && o.GetComp<StrictComp>()->mValue == 3; }},
    };
    for (const BadKeyCase& c : cases) {
        json value = good;
        c.spoil(value);
        // A new object for every case, or a value read in an earlier case could pass for a
        // default.
        GameObject object;
        std::string printed = ReadCapturing(object, value);
        if (!c.owner) {
            EXPECT_EQ(printed, "") << c.what;
        } else {
            EXPECT_NE(printed.find("data/jsons/objects.json: "), std::string::npos) << c.what << ": " << printed;
            EXPECT_NE(printed.find(c.owner), std::string::npos) << c.what << ": " << printed;
            // The quotes keep a short key from matching inside another word. For the reader that
            // throws, the quoted word is the component's type.
            EXPECT_NE(printed.find(std::string("\"") + c.key + "\""), std::string::npos) << c.what << ": " << printed;
            // One fault gives one line; it must not set off further reports.
            EXPECT_EQ(TestKit::CountLines(printed), 1) << c.what << ": " << printed;
        }
        EXPECT_TRUE(c.keptDefault(object)) << c.what;
    }
}

// Generations of children below the object, following the first child each time.
int Generations(const GameObject& object) {
    // An object without children counts 0, and a root with a child and a grandchild counts 2.
    int depth = 0;
    for (const GameObject* at = &object; !at->mChildren.empty(); at = at->mChildren.front())
        ++depth;
    return depth;
}

TEST_F(GameObjectTest, ChildrenPastTheDepthLimitAreToldAndNotRead) {
    // Fills in every key, so that the depth is all the reader can complain about.
    auto object = [](const json& children) {
        return json{{"Name", "link"}, {"Tag", ""}, {"Uid", 1}, {"Enabled", true}, {"Components", nullptr},
                    {"Children", children}};
    };
    json chain = object(nullptr);
    // Built from the inside out: each pass wraps the chain in one more parent. With a limit of 64
    // this makes 74 generations below the root, ten too many.
    for (int i = 0; i < kMaxObjectDepth + 10; ++i)
        chain = object(json::array({chain}));
    GameObject root;
    const std::string printed = ReadCapturing(root, chain);
    EXPECT_EQ(Generations(root), kMaxObjectDepth);
    // The whole text is compared: the excess is told once, at the object where reading stops, and
    // not for each of the objects below it.
    EXPECT_EQ(printed, "data/jsons/objects.json: link: key \"Children\" nest deeper than 64 generations; the deeper "
                       "objects are not read\n");
}

TEST_F(GameObjectTest, ATreeMadeDeeperThanTheLimitIsWrittenSoThatItReadsBack) {
    GameObject root;
    GameObject* at = &root;
    // AddChild sets no limit on depth, so a tree built in code can be deeper than one that may be
    // read.
    for (int i = 0; i < kMaxObjectDepth + 10; ++i) {
        auto* child = new GameObject();
        at->AddChild(child, true);
        at = child;
    }
    json written;
    const std::string printed = TestKit::Printed([&] { root.WriteJson(written); });
    EXPECT_NE(printed.find("\"Children\" nest deeper than 64 generations; the deeper objects are not written"),
              std::string::npos)
        << printed;
    EXPECT_EQ(TestKit::CountLines(printed), 1) << printed;
    GameObject copy;
    // Silence here shows that writer and reader stop at the same generation. If the writer went
    // one further, reading its output would print a report.
    EXPECT_EQ(ReadCapturing(copy, written), "");
    EXPECT_EQ(Generations(copy), kMaxObjectDepth);
}

TEST_F(GameObjectTest, UnregisteredComponentTypeIsReportedAndSkipped) {
    json value = json::parse(kCrateJson);
    // Put in front of the known components, so that finding both of them afterwards proves that
    // reading went on.
    value["Components"].insert(value["Components"].begin(), json{{"_type", "Nope"}});
    GameObject crate;
    std::string printed = ReadCapturing(crate, value);
    EXPECT_EQ(printed, "ERROR: Nope is not registered\n");
    EXPECT_EQ(crate.mComponents.size(), 2u);
}

TEST_F(GameObjectTest, ComponentLookupMatchesTheExactClassAndTakesTheFirst) {
    GameObject object;
    // Added first on purpose: a lookup that accepted derived classes would return this one when
    // asked for ProbeComp.
    auto* child = object.AddComp<ProbeCompChild>();
    EXPECT_EQ(object.GetComp<ProbeComp>(), nullptr);
    EXPECT_EQ(object.GetComp("ProbeComp"), nullptr);
    auto* first = object.AddComp<ProbeComp>();
    // An object may hold two components of one class; lookup by type and by name both return the
    // one added first.
    object.AddComp<ProbeComp>();
    EXPECT_EQ(object.GetComp<ProbeComp>(), first);
    EXPECT_EQ(object.GetComp("ProbeComp"), first);
    EXPECT_EQ(object.GetComp<ProbeCompChild>(), child);
}

TEST_F(GameObjectTest, RemovingAComponentOfAnotherObjectThrows) {
    GameObject a, b;
    IComp* comp = b.AddComp<ProbeComp>();
    try {
        // RemoveComp compares the component's owner with the object before it touches a list, so b
        // keeps its component.
        a.RemoveComp(comp);
        FAIL() << "no error thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Tried to remove a component owned by another GO.\n");
    }
    EXPECT_EQ(b.mComponents.size(), 1u);
}

// Initialising takes off a component listed before it, as a skeleton takes off a plain sprite.
class RemoverComp : public IComp {
public:
    ZEL_TYPE(RemoverComp, IComp)
    void AddToSystem() override {}
    void RemoveFromSystem() override {}
    // Changes the owner's component list while the owner is still walking through it.
    void Initialize() override { mOwner->RemoveComp(mVictim); }
    IComp* mVictim = nullptr;
};

TEST_F(GameObjectTest, ComponentAfterOneThatRemovesAnEarlierOneIsStillInitialised) {
    GameObject object;
    object.mName = "Rider";
    IComp* victim = object.AddComp<TransformComp>();
    // The list is transform, remover, probe. When the remover at index 1 takes off index 0, the
    // probe slides from 2 to 1. A loop that simply went on to index 2 would find the end and skip
    // the probe.
    object.AddComp<RemoverComp>()->mVictim = victim;
    object.AddComp<ProbeComp>();
    object.Initialize();
    // Exactly one event: the probe was neither skipped nor initialised twice.
    EXPECT_EQ(EventsOf("Rider"), std::vector<std::string>{"Initialize"});
    EXPECT_EQ(object.mComponents.size(), 2u);
}

TEST_F(GameObjectTest, RemovingAnUnlistedComponentDoesNothing) {
    GameObject a;
    ProbeComp stray;
    // The owner matches, so the ownership check passes, but the component is not in the list. It
    // lives on the stack, so RemoveComp must not delete what it has not found.
    stray.mOwner = &a;
    a.RemoveComp(&stray);
    EXPECT_TRUE(TestKit::ProbeLog().empty());
}

TEST_F(GameObjectTest, AddChildToItsOwnParentDoesNothing) {
    Space* main = AddSpace("Main");
    GameObject* crate = MakeObject("Crate");
    main->AddChild(crate, true);
    GameObject* lid = MakeObject("Lid");
    crate->AddChild(lid, true);
    // The lid already hangs here. A second entry in either list would make the crate handle it
    // twice.
    crate->AddChild(lid, false);
    EXPECT_EQ(crate->mChildren.size(), 1u);
    EXPECT_EQ(crate->GetComp<TransformComp>()->mChildTransforms.size(), 1u);
}

TEST_F(GameObjectTest, AddChildMovesAChildFromItsOtherParent) {
    Space* main = AddSpace("Main");
    GameObject* left = MakeObject("Left");
    GameObject* right = MakeObject("Right");
    main->AddChild(left, true);
    main->AddChild(right, true);
    GameObject* lid = MakeObject("Lid");
    left->AddChild(lid, true);

    // Adding takes the child off its old parent first, in the object tree as well as in the
    // transforms that follow it.
    right->AddChild(lid, true);
    EXPECT_TRUE(left->mChildren.empty());
    EXPECT_TRUE(left->GetComp<TransformComp>()->mChildTransforms.empty());
    EXPECT_EQ(right->mChildren, std::vector<GameObject*>{lid});
    EXPECT_EQ(lid->mParent, right);
    EXPECT_EQ(lid->GetComp<TransformComp>()->mParentTransform, right->GetComp<TransformComp>());
    // A removed child normally ends up in a space. On a move from parent to parent it must not
    // stay listed in "Main" too, or two parents would own it.
    EXPECT_EQ(std::count(main->mChildren.begin(), main->mChildren.end(), lid), 0);
}

TEST_F(GameObjectTest, ChildTakenOffTheMainSpaceStaysListedThere) {
    Space* main = AddSpace("Main");
    GameObject* first = MakeObject("First");
    GameObject* second = MakeObject("Second");
    main->AddChild(first, true);
    main->AddChild(second, true);
    main->RemoveChild(first);
    // "Main" is also where removed children go, so taking one off only moves it to the end of the
    // same list.
    EXPECT_EQ(main->mChildren, (std::vector<GameObject*>{second, first}));
    EXPECT_EQ(first->mParent, main);

    // Reading takes off each child, and each comes straight back to the end of the list. The two
    // are still there afterwards, and a loop that waited for the list to become empty would never
    // finish.
    main->ReadJson(json{{"Name", "Main"}, {"Tag", ""}, {"Uid", 1}, {"Enabled", true}, {"Components", nullptr},
                        {"Children", nullptr}});
    EXPECT_EQ(main->mChildren.size(), 2u);
    GetSingleton<Scene>()->RemoveSpaces();
    EXPECT_EQ(EventsOf("First").back(), "Deleted");
    EXPECT_EQ(EventsOf("Second").back(), "Deleted");
}

// newParent is the space that must take the rider: "Main" if there is one, wherever it stands in
// the list, and otherwise the first space.
struct RemoveChildCase {
    std::vector<std::string> spaces; // the platform lives in the last one
    const char* newParent;
};

TEST_F(GameObjectTest, RemovedChildBecomesATopLevelObjectOfMainOrTheFirstSpace) {
    const RemoveChildCase cases[] = {
        {{"HUD", "Main", "Level"}, "Main"},
        {{"HUD", "Level"}, "HUD"},
        {{"Main"}, "Main"},
    };
    for (const RemoveChildCase& c : cases) {
        Space* level = nullptr;
        // After the loop level is the space added last, the one the platform goes into.
        for (const std::string& name : c.spaces)
            level = AddSpace(name);
        GameObject* platform = MakeObject("Platform");
        level->AddChild(platform, true);
        platform->GetComp<TransformComp>()->mLocal.mPosition = ZEVec3(10.0f, 0.0f, 0.0f);
        GameObject* rider = MakeObject("Rider");
        platform->AddChild(rider, true);
        rider->GetComp<TransformComp>()->mLocal.mPosition = ZEVec3(1.0f, 2.0f, 0.0f);
        platform->Initialize();
        level->Update();

        platform->RemoveChild(rider);
        Space* expected = GetSingleton<Scene>()->FindSpace(c.newParent);
        EXPECT_EQ(rider->mParent, expected) << c.newParent;
        EXPECT_EQ(std::count(expected->mChildren.begin(), expected->mChildren.end(), rider), 1) << c.newParent;
        // Only the parent changes. mSpace still names the space the rider came from, even where
        // another space now lists it.
        EXPECT_EQ(rider->mSpace, level) << c.newParent;
        EXPECT_TRUE(platform->mChildren.empty());
        // The rider stood at 1 on a platform at 10, so at 11 in the world. That becomes its local
        // position, and it does not jump when it loses its parent.
        EXPECT_EQ(rider->GetComp<TransformComp>()->mLocal.mPosition.x, 11.0f);

        // Listed in its new parent, it is shut down and deleted with that space.
        GetSingleton<Scene>()->RemoveSpaces();
        EXPECT_EQ(EventsOf("Rider").back(), "Deleted") << c.newParent;
        // The log is shared by all cases. Left uncleared, a "Deleted" from this round could
        // satisfy the check of the next.
        TestKit::ProbeLog().clear();
    }
}

} // namespace
} // namespace ZEL
