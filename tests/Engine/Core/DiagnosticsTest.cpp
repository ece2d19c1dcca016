/*
 * Checks the assert and error helpers and the text functions around them. DebugAssert reports when
 * its condition is false and DebugError when it is true; both put up a message box whose answer
 * decides whether the program goes on. The tests replace the user: BoxRecorder keeps each request
 * and answers Ignore, while the death tests install an answerer that says Abort.
 */
#include "Engine/Core/Diagnostics.h"
#include "Platform/Messages.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace ZEL {
namespace {

TEST(Diagnostics, AssertHoldingShowsNothing) {
    TestKit::BoxRecorder boxes(Platform::IDIGNORE);
    EXPECT_FALSE(DebugAssert(true, "file.cpp", 3, "never"));
    EXPECT_FALSE(DebugError(false, "file.cpp", 3, "never"));
    EXPECT_TRUE(boxes.mBoxes.empty());
}

TEST(Diagnostics, FailedAssertIgnoredReturnsTrueWithTheBoxText) {
    TestKit::BoxRecorder boxes(Platform::IDIGNORE);
    // A true result means that the check failed and was ignored; a check that holds returns false
    // and shows no box.
    EXPECT_TRUE(DebugAssert(false, "/nowhere/src/a.cpp", 12, "value %d", 7));
    ASSERT_EQ(boxes.mBoxes.size(), 1u);
    EXPECT_EQ(boxes.mBoxes[0].caption, "ASSERT FAILED!");
    EXPECT_EQ(boxes.mBoxes[0].buttons, Platform::BoxButtons::AbortRetryIgnore);
    EXPECT_EQ(boxes.mBoxes[0].icon, Platform::BoxIcon::Error);
    EXPECT_NE(boxes.mBoxes[0].text.find("LINE:\t12\nMESSAGE:\n\n\"value 7\""), std::string::npos);
}

TEST(Diagnostics, ErrorBoxCaption) {
    TestKit::BoxRecorder boxes(Platform::IDIGNORE);
    EXPECT_TRUE(DebugError(true, "x.cpp", 1, "%s", "OpenGL Failed to initialize"));
    ASSERT_EQ(boxes.mBoxes.size(), 1u);
    EXPECT_EQ(boxes.mBoxes[0].caption, "ERROR!");
    EXPECT_NE(boxes.mBoxes[0].text.find("\"OpenGL Failed to initialize\""), std::string::npos);
}

TEST(Diagnostics, BoxTextTemplate) {
    EXPECT_EQ(BoxText("\\src\\window", 40, "bad"), "FILE:\t\\src\\window\nLINE:\t40\nMESSAGE:\n\n\"bad\"");
}

TEST(Diagnostics, LongMessagesAreKeptWhole) {
    TestKit::BoxRecorder boxes(Platform::IDIGNORE);
    // Longer than a fixed formatting buffer of a few thousand bytes would hold, so cutting the
    // message short would show.
    std::string longText(10000, 'x');
    DebugError(true, "f", 1, "%s", longText.c_str());
    ASSERT_EQ(boxes.mBoxes.size(), 1u);
    EXPECT_NE(boxes.mBoxes[0].text.find(longText), std::string::npos);
}

TEST(Diagnostics, PrintWritesPercentSignsOfArgumentsUnchanged) {
    // The "%b" arrives inside an argument. If the finished text were used as a format string
    // again, it would be taken for a conversion.
    EXPECT_EQ(TestKit::Printed([] { DebugPrint("loading %s\n", "a%b.png"); }), "loading a%b.png\n");
}

struct RelativeCase {
    const char* cwd;
    const char* file;
    const char* expected;
};

TEST(Diagnostics, RelativeFileNameDropsTheLowerCasedDirectory) {
    // Only the directory is lower-cased, not the file name. "C:\Game" becomes "c:\game" and is
    // dropped from "c:\game\src\window", but a file given as "C:\game\..." no longer matches and
    // stays whole.
    const RelativeCase cases[] = {
        {"c:\\game", "c:\\game\\src\\window", "\\src\\window"},
        {"c:\\game", "C:\\game\\src\\window", "C:\\game\\src\\window"},
        {"C:\\Game", "c:\\game\\src\\window", "\\src\\window"},
        {"/work/main", "/work/main/src/a.cpp", "/src/a.cpp"},
        {"/work/main/deeper/still", "/work/x.cpp", "x.cpp"},
        {"", "file.cpp", "file.cpp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RelativeFileName(c.cwd, c.file), c.expected) << c.cwd << " | " << c.file;
}

TEST(DiagnosticsDeathTest, AbortEndsTheProgramWithExitCodeOne) {
    // EXPECT_EXIT runs its block in a child process, so neither the exit nor the answerer set
    // there reaches the other tests.
    EXPECT_EXIT(
        {
            Platform::SetBoxAnswerer([](const Platform::BoxRequest&) { return Platform::IDABORT; });
            DebugAssert(false, "f.cpp", 1, "stop");
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EXIT(
        {
            Platform::SetBoxAnswerer([](const Platform::BoxRequest&) { return Platform::IDABORT; });
            DebugError(true, "f.cpp", 1, "stop");
        },
        testing::ExitedWithCode(1), "");
}

TEST(Diagnostics, GLErrorNames) {
    // The names come without the "GL_" prefix. EXPECT_STREQ compares characters and tells null
    // from an empty string, so a code without a name must still give a valid pointer.
    const std::pair<unsigned, const char*> cases[] = {
        {0x500, "INVALID_ENUM"},  {0x501, "INVALID_VALUE"}, {0x502, "INVALID_OPERATION"},
        {0x505, "OUT_OF_MEMORY"}, {0x506, "INVALID_FRAMEBUFFER_OPERATION"},
        {0x503, ""},              {0x504, ""},              {0x507, ""},
    };
    for (const auto& [code, name] : cases)
        EXPECT_STREQ(GLErrorName(code), name) << std::hex << code;
}

} // namespace
} // namespace ZEL
