/*
 * Checks how colliders are read from JSON and written back, and how reading them builds the
 * collision groups they share. The tests parse short texts, pass them to FromJson, then look at
 * the collider's fields and at the groups held by the system. Groups are found by name and outlive
 * a single read, so the order of reads matters: the first collider of a group settles its members.
 * Where a test needs a clean start midway, it resets the system, or groups from an earlier read
 * would decide the result.
 */
#include "PhysicsTestKit.h"

#include "Engine/Core/JsonRead.h"

#include <set>

namespace ZEL {
namespace {

using PhysicsKit::PhysicsTest;
using PhysicsKit::System;

// The keys must stay spelled as they are, since they are the names the reader looks for. Flags
// belong to members by position: Floor gets 0 and Player1, a member of its own group, gets 1.
const char* const kPlayerBox = R"({
    "scale": {"x": 1.0, "y": 2.0}, "ofset": {"x": 0.5, "y": -0.5}, "isBoxCollider": true, "isGhost": true,
    "ofRot": 0.25, "resFac": 0.5, "isStatic": true, "My Colision Group": "Player1",
    "Iside My ColGroup": [{"ColGroup Name": "Floor"}, {"ColGroup Name": "Player1"}],
    "Ghost collide with group": [0, 1]})";
const char* const kFloorCircle = R"({
    "radius": 1.5, "ofset": {"x": 0.0, "y": 0.0}, "isBoxCollider": false, "isGhost": false,
    "ofRot": 0.0, "resFac": 0.7, "isStatic": false, "My Colision Group": "Floor",
    "Iside My ColGroup": null, "Ghost collide with group": "None"})";

// Keeps the order of the members, because the ghost flags are matched to them by position.
std::vector<std::string> MemberNames(const CollisionGroup* group) {
    std::vector<std::string> names;
    for (const CollisionGroup* member : group->mMembers)
        names.push_back(member->mName);
    return names;
}

// A set, so that comparing the keys of a written file does not depend on their order.
std::set<std::string> Keys(const json& object) {
    std::set<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.insert(it.key());
    return keys;
}

// The box is read first on purpose: its member list creates Floor, and the circle must then join
// that group instead of making a second one.
TEST_F(PhysicsTest, ColliderJson_ReadsEveryKey) {
    ZELBoxCollider2D box;
    box.FromJson(json::parse(kPlayerBox));
    ZELCircleCollider2D circle;
    circle.FromJson(json::parse(kFloorCircle));

    // These numbers are exact in binary, so they can be compared without tolerance.
    EXPECT_EQ(box.mSize.Get().x, 1.0f);
    EXPECT_EQ(box.mSize.Get().y, 2.0f);
    EXPECT_EQ(box.mOffset.Get().x, 0.5f);
    EXPECT_EQ(box.mOffset.Get().y, -0.5f);
    EXPECT_TRUE(box.mIsBox && box.mIsGhost && box.mIsStatic);
    EXPECT_EQ(box.mRotOffset, 0.25f);
    EXPECT_EQ(box.mRestitution, 0.5f);
    EXPECT_EQ(circle.mRadius, 1.5f);
    ASSERT_NE(box.mGroup, nullptr);
    EXPECT_EQ(box.mGroup->mName, "Player1");
    EXPECT_EQ(MemberNames(box.mGroup), (std::vector<std::string>{"Floor", "Player1"}));
    EXPECT_EQ(box.mGroup->mGhost, (std::vector<uint8_t>{0, 1}));
    // The member named first made the group that the circle then found.
    EXPECT_EQ(circle.mGroup, System()->FindCollisionGroup("Floor"));
    EXPECT_EQ(box.mGroup->mMembers[0], circle.mGroup);
    EXPECT_TRUE(circle.mGroup->mMembers.empty());
    // Player1 and Floor only: naming Player1 as a member of itself adds no third group.
    EXPECT_EQ(System()->mGroups.size(), 2u);
}

// Reads, writes, resets, reads what was written and writes again; the two written forms must be
// equal.
TEST_F(PhysicsTest, ColliderJson_WrittenFileReadsBackTheSame) {
    ZELBoxCollider2D box;
    box.FromJson(json::parse(kPlayerBox));
    ZELCircleCollider2D circle;
    circle.FromJson(json::parse(kFloorCircle));
    json boxFile, circleFile;
    box.ToJson(boxFile);
    circle.ToJson(circleFile);

    EXPECT_EQ(Keys(boxFile), (std::set<std::string>{"scale", "ofset", "isBoxCollider", "isGhost", "ofRot", "resFac", "isStatic",
                                                    "My Colision Group", "Iside My ColGroup", "Ghost collide with group"}));
    EXPECT_EQ(boxFile["Iside My ColGroup"], json::parse(R"([{"ColGroup Name": "Floor"}, {"ColGroup Name": "Player1"}])"));
    EXPECT_EQ(boxFile["Ghost collide with group"], json::parse("[0, 1]"));
    // Whole numbers must be written as floats too. The comparisons of whole files further down
    // would not show it, as they take 1 and 1.0 for equal.
    EXPECT_TRUE(boxFile["ofRot"].is_number_float() && boxFile["resFac"].is_number_float());
    EXPECT_TRUE(boxFile["scale"]["x"].is_number_float());
    EXPECT_TRUE(circleFile.contains("radius") && !circleFile.contains("scale"));
    // A group without members writes null and "None".
    EXPECT_TRUE(circleFile["Iside My ColGroup"].is_null());
    EXPECT_EQ(circleFile["Ghost collide with group"], "None");

    // Drops the groups, so the second read has to build them from the written files alone.
    System()->Reset();
    ZELBoxCollider2D boxAgain;
    boxAgain.FromJson(boxFile);
    ZELCircleCollider2D circleAgain;
    circleAgain.FromJson(circleFile);
    json boxAgainFile, circleAgainFile;
    boxAgain.ToJson(boxAgainFile);
    circleAgain.ToJson(circleAgainFile);
    EXPECT_EQ(boxAgainFile, boxFile);
    EXPECT_EQ(circleAgainFile, circleFile);
    EXPECT_EQ(boxAgain.mGroup->mMembers[0], circleAgain.mGroup);
    EXPECT_EQ(boxAgain.mGroup->mMembers[1], boxAgain.mGroup);
}

// The second box names Door, Key and Wall, yet the members stay Floor and Player1 and no Door is
// made. Its flags do count: [0, 1] becomes [1, 0].
TEST_F(PhysicsTest, ColliderJson_FirstColliderOfAGroupNamesItsMembersAndEveryOneSetsTheFlags) {
    json first = json::parse(kPlayerBox);
    json second = json::parse(kPlayerBox);
    second["Iside My ColGroup"] = json::parse(R"([{"ColGroup Name": "Door"}, {"ColGroup Name": "Key"}, {"ColGroup Name": "Wall"}])");
    second["Ghost collide with group"] = json::parse("[1, 0]");
    ZELBoxCollider2D a, b;
    a.FromJson(first);
    b.FromJson(second);
    EXPECT_EQ(a.mGroup, b.mGroup);
    EXPECT_EQ(MemberNames(a.mGroup), (std::vector<std::string>{"Floor", "Player1"}));
    EXPECT_EQ(a.mGroup->mGhost, (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(System()->FindCollisionGroup("Door"), nullptr);
}

TEST_F(PhysicsTest, ColliderJson_NoneLeavesTheColliderWithoutAGroup) {
    json file = json::parse(kPlayerBox);
    file["My Colision Group"] = "None";
    ZELBoxCollider2D box;
    // Starts with a group, so the null afterwards must come from the read. The count of one shows
    // that the member list in the file made no groups either.
    box.mGroup = System()->AddCollisionGroup("Old");
    box.FromJson(file);
    EXPECT_EQ(box.mGroup, nullptr);
    EXPECT_EQ(System()->mGroups.size(), 1u);
}

// One form of the flag list and the flags expected for the two members, Floor and Player1.
struct FlagCase {
    const char* name;
    const char* flags; // JSON of "Ghost collide with group"; null: key absent
    std::vector<uint8_t> expected;
};

// Flags beyond the members are ignored and members beyond the flags keep 0: with two members, [1,
// 1, 1] gives {1, 1} and [1] gives {1, 0}.
TEST_F(PhysicsTest, ColliderJson_GhostFlagsAsFarAsTheMembersGo) {
    const FlagCase cases[] = {
        {"longer than the members", "[1, 1, 1]", {1, 1}},
        {"shorter than the members", "[1]", {1, 0}},
        {"true reads as 1", "[true, false]", {1, 0}},
        {"\"None\" changes nothing", "\"None\"", {0, 0}},
        {"absent changes nothing", nullptr, {0, 0}},
    };
    for (const FlagCase& c : cases) {
        // Without this the group of the case before would live on, and "None" would find its {1,
        // 0} instead of {0, 0}.
        System()->Reset();
        json file = json::parse(kPlayerBox);
        if (c.flags)
            file["Ghost collide with group"] = json::parse(c.flags);
        else
            file.erase("Ghost collide with group");
        ZELBoxCollider2D box;
        box.FromJson(file);
        EXPECT_EQ(box.mGroup->mGhost, c.expected) << c.name;
    }
}

struct BadCase {
    const char* name;
    const char* file;
    // A key stands here once for each line it should cause, so a repeated fault repeats its key.
    std::vector<const char*> reportedKeys;
};

// The empty object is reported for eight keys. The member list and the ghost flags are not among
// them, so leaving those out is allowed.
TEST_F(PhysicsTest, ColliderJson_BadKeysAreReportedOneLineEach) {
    const BadCase cases[] = {
        {"empty object", "{}", {"scale", "ofset", "isBoxCollider", "isGhost", "ofRot", "resFac", "isStatic", "My Colision Group"}},
        {"wrong types", R"({"scale": 3, "ofset": {"x": 0, "y": 0}, "isBoxCollider": true, "isGhost": "yes", "ofRot": 0,
                            "resFac": "high", "isStatic": false, "My Colision Group": 7})",
         {"scale", "isGhost", "resFac", "My Colision Group"}},
        {"broken member list", R"({"scale": {"x": 1, "y": 1}, "ofset": {"x": 0, "y": 0}, "isBoxCollider": true, "isGhost": false,
                                   "ofRot": 0, "resFac": 0.7, "isStatic": false, "My Colision Group": "G",
                                   "Iside My ColGroup": [{"Name": "H"}, 4, {"ColGroup Name": "K"}]})",
         {"ColGroup Name", "ColGroup Name"}},
    };
    for (const BadCase& c : cases) {
        System()->Reset();
        // Gives the path that each reported line must start with, so it has to be alive while the
        // collider is read.
        JsonFileScope scope("./data/jsons/broken.json");
        ZELBoxCollider2D box;
        const std::string out = TestKit::Printed([&] { box.FromJson(json::parse(c.file)); });
        EXPECT_EQ(static_cast<size_t>(TestKit::CountLines(out)), c.reportedKeys.size()) << c.name << "\n" << out;
        // A key listed twice finds the same line twice, so it is the line count above that proves
        // the second report.
        for (const char* key : c.reportedKeys)
            EXPECT_NE(out.find(std::string("./data/jsons/broken.json: ZELBoxCollider2D: key \"") + key + "\""), std::string::npos)
                << c.name << ": " << key << "\n" << out;
        // Holds in every case: a missing or mistyped value leaves the defaults, 0.7 and false, and
        // the last case has these same values in its text.
        EXPECT_FLOAT_EQ(box.mRestitution, 0.7f) << c.name;
        EXPECT_FALSE(box.mIsGhost) << c.name;
    }
    // The broken list keeps the one good member.
    EXPECT_EQ(MemberNames(System()->FindCollisionGroup("G")), (std::vector<std::string>{"K"}));
}

} // namespace
} // namespace ZEL
