// The win screen's characters: each takes its player's character, plays the winner's or the
// loser's animation and stands where its role stands, from the written choice and winner files;
// and what broken or missing files and choices leave.
#include "Engine/Animation/SkeletonAnimComp.h"
#include "Game/GameKit.h"
#include "Game/UI/PlayerWinLose.h"
#include "MenuKit.h"

#include <fstream>

namespace ZEL {
namespace {

using TestKit::Printed;

// The fixture for the win screen. A test writes the choices and the winner as JSON files, calls
// Show to create and start both characters, and compares what LookOf reads from them. The files
// have to be written before Show, as the characters read them when they start.
class WinScreenTest : public TestKit::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // GTEST_SKIP leaves SetUp at once and the test body is not run, so mSpace staying null on
        // this path does no harm.
        if (!LoadSkeletons())
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        mSpace = AddSpace("Main");
    }

    // The old content is replaced, and the temporary stream closes the file before the function
    // returns. Binary mode keeps the bytes as given, without newline translation.
    static void Write(const char* file, const std::string& content) {
        std::ofstream(std::string("data/jsons/") + file, std::ios::binary | std::ios::trunc) << content;
    }
    // This covers whole-number choices for both players. A test that needs another kind of value,
    // or a missing player, has to write the file itself through Write.
    static void WriteChoices(int first, int second) {
        Write("Selections.json", "{\"player1\": {\"Type\": " + std::to_string(first) + "}, \"player2\": {\"Type\": " +
                                     std::to_string(second) + "}}");
    }

    // The character object as the scene gives it: the wolf's skeleton, at the origin, scale 1.
    GameObject* AddCharacter(const char* name) {
        GameObject* object = AddObject(mSpace, name);
        SkeletonAnimComp* skeleton = object->AddComp<SkeletonAnimComp>();
        // The wolf is the skeleton to recognise an untouched character by. In the role table it
        // also belongs to type 8, so a test for "unchanged" should use a different type or look at
        // the placing too.
        skeleton->my_spine = GetResource<SpineData>("wolf.spine");
        object->AddComp<playerWinLose>();
        return object;
    }
    // Both characters, started as the scene starts them.
    void Show() {
        mOne = AddCharacter("player1");
        mTwo = AddCharacter("player2");
        // The output of starting is kept in mPrinted, so a test can require silence or look for a
        // report.
        mPrinted = Printed([&] { StartScene(); });
    }

    // A snapshot of what the tests compare. The skeleton is held as the resource pointer, so it is
    // checked by identity against GetResource and not by name.
    struct Look {
        TResource<SpineData>* spine;
        std::string animation;
        bool loop;
        ZEVec3 at;
        ZEVec2 scale;
    };
    static Look LookOf(GameObject* object) {
        SkeletonAnimComp* skeleton = object->GetComp<SkeletonAnimComp>();
        // The skeleton component, its animation state or the entry on track 0 may be missing. The
        // look then has a null skeleton or no loop, and its position and scale can still be
        // compared.
        spine::TrackEntry* entry =
            skeleton && skeleton->animation_state ? skeleton->animation_state->getCurrent(0) : nullptr;
        const TransformComp* transform = object->GetComp<TransformComp>();
        return {skeleton ? skeleton->my_spine : nullptr, TrackZeroName(skeleton), entry && entry->getLoop(),
                transform->mLocal.mPosition, transform->mLocal.mScale};
    }
    static void ExpectAt(const Look& look, const ZEVec3& at, const ZEVec2& scale, const std::string& label) {
        EXPECT_FLOAT_EQ(look.at.x, at.x) << label;
        EXPECT_FLOAT_EQ(look.at.y, at.y) << label;
        EXPECT_FLOAT_EQ(look.at.z, at.z) << label;
        // The scale gets an absolute tolerance of 0.001, wider than the few float steps
        // EXPECT_FLOAT_EQ allows for the position, because it may be the result of a
        // multiplication.
        EXPECT_NEAR(look.scale.x, scale.x, 1e-3) << label;
        EXPECT_NEAR(look.scale.y, scale.y, 1e-3) << label;
    }

    Space* mSpace = nullptr;
    GameObject* mOne = nullptr;
    GameObject* mTwo = nullptr;
    std::string mPrinted;
};

// The two places and scales belong to the roles, not to the players. The winner's scale is the one
// at factor 1 and is multiplied by a factor for the character; the loser's is the same for the
// characters tested.
const ZEVec3 kWinnerAt(-336.1f, -188.625f, 0.2f);
const ZEVec2 kWinnerScale(225.658f, 225.868f);
const ZEVec3 kLoserAt(461.393f, -361.01f, 0.0f);
const ZEVec2 kLoserScale(186.187f, 186.178f);

TEST_F(WinScreenTest, TheWinnerTransformsLargeOnTheLeftAndTheLoserLosesSmallOnTheRight) {
    // One row gives the winning player and both players' types. Which type wins follows from won:
    // in {2, 0, 8} the winner is type 8, the wolf, and the loser is type 0, the mermaid.
    struct RoleCase {
        int won;
        int first, second;
        // Of the winner, then of the loser.
        const char* winnerSpine;
        float factor;
        const char* loserSpine;
        const char* loserAnimation;
        bool loserLoops;
    };
    // The losing animation and its loop depend on the character. The rows with cpnhook.spine as
    // the loser expect the name character_loose, which has to match the name in the skeleton, so
    // it must not be made uniform with the others.
    const RoleCase cases[] = {
        {1, 0, 8, "mermaid.spine", 1.5f, "wolf.spine", "character_lose", true},
        {2, 0, 8, "wolf.spine", 1.0f, "mermaid.spine", "character_lose", false},
        {1, 2, 1, "cpnhook.spine", 0.25f, "hanselgretel.spine", "character_lose", true},
        {2, 2, 3, "peterpan.spine", 0.25f, "cpnhook.spine", "character_loose", false},
        {1, 5, 6, "whiterabbit.spine", 0.35f, "redhood.spine", "character_lose", true},
        {2, 7, 4, "seawitch.spine", 1.0f, "madhat.spine", "character_lose", true},
        {1, 4, 5, "seawitch.spine", 1.0f, "whiterabbit.spine", "character_lose", false},
        {2, 6, 7, "madhat.spine", 1.0f, "redhood.spine", "character_lose", true},
        {1, 3, 2, "peterpan.spine", 0.25f, "cpnhook.spine", "character_loose", false},
        {2, 8, 1, "hanselgretel.spine", 1.0f, "wolf.spine", "character_lose", true},
    };
    for (const RoleCase& c : cases) {
        const std::string label = "won " + std::to_string(c.won) + ", types " + std::to_string(c.first) + " and " +
                                  std::to_string(c.second);
        WriteChoices(c.first, c.second);
        Write("winScreenData.json", "{\"won\":" + std::to_string(c.won) + "}");
        Show();
        EXPECT_EQ(mPrinted, "") << label;
        const Look winner = LookOf(c.won == 1 ? mOne : mTwo);
        const Look loser = LookOf(c.won == 1 ? mTwo : mOne);
        EXPECT_EQ(winner.spine, GetResource<SpineData>(c.winnerSpine)) << label;
        EXPECT_EQ(winner.animation, "character_transformation") << label;
        EXPECT_FALSE(winner.loop) << label;
        // For the mermaid at factor 1.5 the expected scale is 338.487 by 338.802. As a loser the
        // same character stands at the plain loser's scale.
        ExpectAt(winner, kWinnerAt, kWinnerScale * c.factor, label + ": winner");
        EXPECT_EQ(loser.spine, GetResource<SpineData>(c.loserSpine)) << label;
        EXPECT_EQ(loser.animation, c.loserAnimation) << label;
        EXPECT_EQ(loser.loop, c.loserLoops) << label;
        ExpectAt(loser, kLoserAt, kLoserScale, label + ": loser");
        // The next row adds characters with the same names, so the old ones go first and mSpace is
        // pointed at a fresh space.
        mScene->RemoveSpaces();
        mSpace = AddSpace("Main");
    }
}

TEST_F(WinScreenTest, AWonThatNamesNeitherPlayerMakesBothWinners) {
    // A missing won, a number other than 1 or 2, and a string, even "1", all count as naming
    // nobody. None of them is reported.
    for (const char* winner : {"{}", "{\"won\": 0}", "{\"won\": 3}", "{\"won\": \"1\"}"}) {
        WriteChoices(0, 2);
        Write("winScreenData.json", winner);
        Show();
        EXPECT_EQ(mPrinted, "") << winner;
        const Look one = LookOf(mOne);
        const Look two = LookOf(mTwo);
        EXPECT_EQ(one.animation, "character_transformation") << winner;
        EXPECT_EQ(two.animation, "character_transformation") << winner;
        // Both stand at the same place and differ only by their factors, 1.5 for type 0 and 0.25
        // for type 2.
        ExpectAt(one, kWinnerAt, kWinnerScale * 1.5f, winner);
        ExpectAt(two, kWinnerAt, kWinnerScale * 0.25f, winner);
        mScene->RemoveSpaces();
        mSpace = AddSpace("Main");
    }
    // A winner written as a number of another form still names its player.
    WriteChoices(0, 2);
    // The value 2.0 is accepted as 2, unlike the string above, so player1 takes the loser's role.
    Write("winScreenData.json", "{\"won\": 2.0}");
    Show();
    EXPECT_EQ(LookOf(mOne).animation, "character_lose");
    ExpectAt(LookOf(mOne), kLoserAt, kLoserScale, "won 2.0, loser");
    ExpectAt(LookOf(mTwo), kWinnerAt, kWinnerScale * 0.25f, "won 2.0, winner");
}

TEST_F(WinScreenTest, MissingOrBrokenFilesLeaveTheCharactersAsTheSceneGaveThem) {
    struct FileCase {
        const char* label;
        const char* selections;
        const char* winner;
        const char* reported;
    };
    // A null file content means the file is absent, and a null report means nothing may be
    // printed. A missing file is thus silent, while one that cannot be parsed is reported.
    const FileCase cases[] = {
        {"no choices", nullptr, "{\"won\": 1}", nullptr},
        {"no winner", "{\"player1\": {\"Type\": 0}}", nullptr, nullptr},
        {"choices not JSON", "{\"player1\": {\"Type\": 0}", "{\"won\": 1}", "data/jsons/Selections.json: not valid JSON"},
        {"winner not JSON", "{\"player1\": {\"Type\": 0}}", "won: 1", "data/jsons/winScreenData.json: not valid JSON"},
    };
    for (const FileCase& c : cases) {
        // Files from the case before would otherwise still be there. Removing one that does not
        // exist is no error for std::filesystem::remove, so the first round needs no check.
        std::filesystem::remove("data/jsons/Selections.json");
        std::filesystem::remove("data/jsons/winScreenData.json");
        if (c.selections)
            Write("Selections.json", c.selections);
        if (c.winner)
            Write("winScreenData.json", c.winner);
        Show();
        if (c.reported) {
            EXPECT_NE(mPrinted.find(c.reported), std::string::npos) << c.label << ": " << mPrinted;
            // Both characters meet the broken file on starting, and each reports it.
            EXPECT_EQ(TestKit::CountLines(mPrinted), 2) << c.label << ": one line for each character";
        } else {
            EXPECT_EQ(mPrinted, "") << c.label;
        }
        for (GameObject* object : {mOne, mTwo}) {
            const Look look = LookOf(object);
            EXPECT_EQ(look.spine, GetResource<SpineData>("wolf.spine")) << c.label;
            ExpectAt(look, ZEVec3(), ZEVec2(1, 1), c.label);
        }
        mScene->RemoveSpaces();
        mSpace = AddSpace("Main");
    }
}

TEST_F(WinScreenTest, AChoiceThatIsNoCharacterKeepsTheSkeletonAndPlacesTheCharacterUnscaled) {
    Write("winScreenData.json", "{\"won\": 2}");
    // Type 12 is a valid integer that belongs to no character and passes without a word; "two" is
    // not an integer and gives the single line expected below. Either way the skeleton stays and
    // the role's place is still taken.
    Write("Selections.json", R"({"player1": {"Type": 12}, "player2": {"Type": "two"}})");
    Show();
    EXPECT_EQ(mPrinted.find("player1"), std::string::npos) << mPrinted;
    EXPECT_NE(mPrinted.find("data/jsons/Selections.json: player2: key \"Type\" is missing or not a 32-bit integer"),
              std::string::npos)
        << mPrinted;
    EXPECT_EQ(TestKit::CountLines(mPrinted), 1);
    const Look loser = LookOf(mOne);
    const Look winner = LookOf(mTwo);
    EXPECT_EQ(loser.spine, GetResource<SpineData>("wolf.spine"));
    EXPECT_EQ(winner.spine, GetResource<SpineData>("wolf.spine"));
    ExpectAt(loser, kLoserAt, kLoserScale, "type 12, loser");
    ExpectAt(winner, kWinnerAt, kWinnerScale, "no type, winner at factor 1");

    // A character without a skeleton component is placed all the same, unscaled.
    mScene->RemoveSpaces();
    mSpace = AddSpace("Main");
    // The winner file still says 2, so the lone player2 is the winner. Type 0 would carry the
    // factor 1.5, but without a skeleton component it is not applied, and the plain winner's scale
    // is expected.
    WriteChoices(0, 0);
    GameObject* bare = AddObject(mSpace, "player2");
    bare->AddComp<playerWinLose>();
    mPrinted = Printed([&] { StartScene(); });
    ExpectAt(LookOf(bare), kWinnerAt, kWinnerScale, "no skeleton");
}

} // namespace
} // namespace ZEL
