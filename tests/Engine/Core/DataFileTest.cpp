// The guarded reader and writer of data files: what they refuse, the one line each refusal
// leaves, and that a refusal never blocks, recurses or reads past a limit.
#include "Engine/Core/DataFile.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace ZEL {
namespace {

namespace fs = std::filesystem;
using TestKit::CountLines;
using TestKit::Printed;

// Binary mode writes the bytes as given, so the file size equals text.size(), which the limit
// tests count on.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Each test gets its own temporary folder. Path only joins a name to it and creates nothing, so a
// test can name a file that is meant to be missing.
class DataFileTest : public testing::Test {
protected:
    fs::path Path(const char* name) const { return mDir.Path() / name; }

    TestKit::TempDir mDir;
};

// One thing the reader must refuse: make puts it at the given path, limit is the byte limit passed
// to the reader, and reason is a part of the line that must be printed.
struct RefusedCase {
    const char* what;
    std::function<void(const fs::path&)> make;
    size_t limit;
    const char* reason;
};

TEST_F(DataFileTest, WhatIsNotARegularFileWithinItsLimitIsRefusedInOneLine) {
    const RefusedCase cases[] = {
        {"missing", [](const fs::path&) {}, kMaxDataFileBytes, "cannot be opened (No such file or directory)"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, kMaxDataFileBytes, "a folder, not a file"},
        // Opened the usual way, a FIFO without a writer would hold the reader for ever.
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, kMaxDataFileBytes,
         "a named pipe, not a file"},
        {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         kMaxDataFileBytes, "a device, not a file"},
        {"one byte past the limit", [](const fs::path& p) { WriteText(p, std::string(11, 'x')); }, 10,
         "11 bytes, more than the 10 bytes a data file may hold"},
    };
    for (const RefusedCase& c : cases) {
        const fs::path file = Path(c.what);
        c.make(file);
        std::optional<std::string> text;
        // The printed line is built as path, reason, then the caller's consequence text after a
        // semicolon; the checks below take these three parts in turn.
        const std::string printed = Printed([&] { text = ReadDataFile(file.string(), "nothing is read", IfMissing::Report, c.limit); });
        EXPECT_FALSE(text) << c.what;
        EXPECT_EQ(CountLines(printed), 1) << c.what << ": " << printed;
        // rfind with position 0 can match only at the start, so this tests that the line begins
        // with the path.
        EXPECT_EQ(printed.rfind(file.string() + ": ", 0), 0u) << c.what << ": " << printed;
        EXPECT_NE(printed.find(c.reason), std::string::npos) << c.what << ": " << printed;
        EXPECT_NE(printed.find("; nothing is read\n"), std::string::npos) << c.what << ": " << printed;
    }
}

TEST_F(DataFileTest, AFileAtItsLimitIsReadWholeAndAMissingOneMayBeSilent) {
    const fs::path file = Path("ten");
    WriteText(file, "0123456789");
    // The limit is inclusive: 10 bytes pass a limit of 10, while the 11-byte file of the test
    // above is refused.
    EXPECT_EQ(ReadDataFile(file.string(), "", IfMissing::Report, 10), std::optional<std::string>("0123456789"));
    // Filled beforehand, so that the empty result below must come from the reader and not from a
    // variable nobody set.
    std::optional<std::string> text = std::string("kept?");
    EXPECT_EQ(Printed([&] { text = ReadDataFile(Path("none").string(), "", IfMissing::Silent); }), "");
    EXPECT_FALSE(text);
}

// parsed tells whether ParseJson must return a value for text or refuse it for its depth.
struct NestingCase {
    std::string text;
    bool parsed;
};

TEST_F(DataFileTest, NestingPastTheLimitIsRefusedBeforeTheParserSeesIt) {
    // nested(2) gives "[[]]": as many closing brackets as opening ones, so depth is the only thing
    // that can be wrong with the text.
    auto nested = [](int levels, const std::string& inside = "") {
        return std::string(static_cast<size_t>(levels), '[') + inside + std::string(static_cast<size_t>(levels), ']');
    };
    // Objects and arrays count towards the same limit. With 256 levels, an object around 255
    // arrays is exactly 256 deep and parses, while the same object around 256 arrays is 257 deep
    // and is refused.
    const NestingCase cases[] = {
        {nested(kMaxJsonDepth), true},
        {nested(kMaxJsonDepth + 1), false},
        // A million levels: the scan takes no stack, and nothing is built from them.
        {nested(1000000), false},
        // Brackets inside strings, escaped quotes among them, are text, not nesting.
        {"{\"a\": \"" + std::string(5000, '[') + "\\\"" + std::string(5000, '{') + "\"}", true},
        {"{\"a\": " + nested(kMaxJsonDepth - 1) + "}", true},
        {"{\"a\": " + nested(kMaxJsonDepth) + "}", false},
    };
    for (const NestingCase& c : cases) {
        std::string why;
        const std::optional<json> value = ParseJson(c.text, &why);
        EXPECT_EQ(value.has_value(), c.parsed) << c.text.size() << " bytes: " << why;
        if (!c.parsed) {
            // A syntax error also returns no value, so the reason is checked to show that it was
            // the depth that stopped the text.
            EXPECT_NE(why.find("nest deeper than the 256 levels"), std::string::npos) << why;
        }
    }
}

TEST_F(DataFileTest, ABrokenJsonFileIsNamedWithTheParsersWords) {
    const fs::path file = mDir.Write("broken.json", "{\"a\": ");
    std::optional<json> value;
    const std::string printed = Printed([&] { value = ReadJsonFile(file.string(), "the defaults stay"); });
    EXPECT_FALSE(value);
    EXPECT_EQ(CountLines(printed), 1) << printed;
    EXPECT_EQ(printed.rfind(file.string() + ": not valid JSON (", 0), 0u) << printed;
    EXPECT_NE(printed.find("line 1"), std::string::npos) << printed;
    // Text of white space alone holds no value. The call also leaves out the reason pointer, which
    // ParseJson must accept.
    EXPECT_EQ(ParseJson("  \n"), std::nullopt);
}

// A disk that fills up after the given number of bytes, for the call.
template <class F>
auto WithDiskFullAfter(rlim_t bytes, F call) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards without special rights.
    rlimit small = old;
    small.rlim_cur = bytes;
    // A write past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with EFBIG instead, the "File too large" the test looks for.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    auto result = call();
    // The old limit comes back before the old signal handling, so the small limit is never in
    // force while the signal could end the test program.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    return result;
}

// write receives the path of an existing file, spoils the conditions and returns what
// WriteDataFile returned; reason is the text expected straight after the path.
struct FailedWriteCase {
    const char* what;
    std::function<bool(const std::string& path)> write;
    const char* reason;
};

TEST_F(DataFileTest, AFailedWriteIsToldAndLeavesTheOldFileWhole) {
    const std::string content(4000, 'n');
    const FailedWriteCase cases[] = {
        {"a full disk", [&](const std::string& p) { return WithDiskFullAfter(100, [&] { return WriteDataFile(p, content, "kept"); }); },
         "cannot be written (File too large)"},
        {"a folder in the file's place",
         [&](const std::string& p) {
             fs::remove(p);
             fs::create_directory(p);
             return WriteDataFile(p, content, "kept");
         },
         "cannot be written (Is a directory)"},
    };
    for (const FailedWriteCase& c : cases) {
        // Written anew for each case, because the loop removes it at its end.
        const fs::path file = mDir.Write("old.json", "old");
        // Starts as true, so only the writer's own answer can make it false.
        bool written = true;
        const std::string printed = Printed([&] { written = c.write(file.string()); });
        EXPECT_FALSE(written) << c.what;
        EXPECT_EQ(CountLines(printed), 1) << c.what << ": " << printed;
        EXPECT_EQ(printed.rfind(file.string() + ": " + c.reason + "; kept", 0), 0u) << c.what << ": " << printed;
        // The folder case has replaced the file by a directory, so only the full disk case has old
        // content to compare. There 100 of the 4000 new bytes fit, and none of them may reach the
        // old file.
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(TestKit::ReadFile(file), "old") << c.what;
        }
        // A failed write must also leave no temporary file behind next to the target.
        EXPECT_FALSE(fs::exists(file.string() + ".tmp")) << c.what;
        fs::remove_all(file);
    }
}

TEST_F(DataFileTest, AMissingFolderIsToldUnlessTheWriterExpectsIt) {
    // The folder "nowhere" is never created, so opening the file for writing fails whatever the
    // file is called.
    const std::string path = Path("nowhere/list.json").string();
    EXPECT_EQ(Printed([&] { EXPECT_FALSE(WriteDataFile(path, "x", "", IfMissing::Silent)); }), "");
    const std::string printed = Printed([&] { EXPECT_FALSE(WriteDataFile(path, "x", "")); });
    // With no consequence text given, the line ends after the reason and has no semicolon.
    EXPECT_EQ(printed, path + ": cannot be written (No such file or directory)\n");
    // The byte ff is not valid UTF-8. The JSON library's dump throws on it by default, but here it
    // is written as the replacement character, the bytes ef bf bd. The keys come out sorted, "a"
    // before "b", whatever the order they were given in.
    EXPECT_TRUE(WriteJsonFile(Path("value.json").string(), json{{"b", 1}, {"a", "\xff"}}, 4, ""));
    EXPECT_EQ(TestKit::ReadFile(Path("value.json")), "{\n    \"a\": \"\xef\xbf\xbd\",\n    \"b\": 1\n}");
}

struct PathCase {
    const char* path;
    bool inDataTree;
    bool inItsFolder;
};

// Both kinds of slash separate folders and leading "./" parts are skipped. A ".." is refused even
// where the path would end up inside again, as in "./data/../data/x.png". "./database/x.png" shows
// that the folder name must match as a whole, not just by its first letters.
TEST(DataFilePaths, NamedPathsMayNotLeaveTheTree) {
    const PathCase cases[] = {
        {"./data/Images/a.png", true, true},
        {".\\data\\Spine\\hero\\hero.atlas", true, true},
        {"data/x.json", true, true},
        {"././data/x", true, true},
        {"a.png", false, true},
        {"pages/a.png", false, true},
        {"./data/../data/x.png", false, false},
        {"..\\..\\..\\outside.png", false, false},
        {"/etc/passwd", false, false},
        {"\\data\\x.png", false, false},
        {"./database/x.png", false, true},
        {"", false, false},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(LiesInDataTree(c.path), c.inDataTree) << c.path;
        EXPECT_EQ(StaysInItsFolder(c.path), c.inItsFolder) << c.path;
    }
}

} // namespace
} // namespace ZEL
