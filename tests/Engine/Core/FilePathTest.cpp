/*
 * Checks how FilePath splits a path into directory, extension, name and full path, and how the
 * helpers beside it list folders and find files. Parse stores its parts with backslashes,
 * whichever slash was given. A FilePath keeps what it held between calls, so some results depend
 * on the path parsed before. Tests that need real files make them in a temporary folder.
 */
#include "Engine/Core/FilePath.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ZEL {
namespace {

struct PathCase {
    const char* given;
    const char* dir;
    const char* ext;
    const char* name;
    const char* full;
};

TEST(FilePath, ParseSplitsIntoItsParts) {
    // The directory keeps its last backslash and the extension keeps its dot. The extension starts
    // at the last dot of the whole path: "c.d.png" gives "c.d" and ".png", and in "./data/Spine/"
    // the only dot is the first character, so the extension is the entire path.
    const PathCase cases[] = {
        {"./data/Spine/hero.atlas", ".\\data\\Spine\\", ".atlas", "hero", ".\\data\\Spine\\hero.atlas"},
        {"a/b/c.d.png", "a\\b\\", ".png", "c.d", "a\\b\\c.d.png"},
        {".\\data\\jsons\\UserInfo.json", ".\\data\\jsons\\", ".json", "UserInfo", ".\\data\\jsons\\UserInfo.json"},
        {"readme", "", "", "readme", "readme"},
        {"./data/Spine/", ".\\data\\Spine\\", ".\\data\\Spine\\", "", ".\\data\\Spine\\"},
    };
    for (const auto& c : cases) {
        FilePath path;
        path.Parse(c.given);
        EXPECT_EQ(path.mDirectory, c.dir) << c.given;
        EXPECT_EQ(path.mExtension, c.ext) << c.given;
        EXPECT_EQ(path.mFileName, c.name) << c.given;
        EXPECT_EQ(path.mFullPath, c.full) << c.given;
    }
}

TEST(FilePath, PathWithoutDotKeepsTheEarlierExtension) {
    FilePath path;
    path.Parse("x/y.png");
    // Without a dot Parse leaves mExtension as it was, while directory and name are replaced.
    // Whoever reuses a FilePath meets the old extension.
    path.Parse("readme");
    EXPECT_EQ(path.mExtension, ".png");
    EXPECT_EQ(path.mFileName, "readme");
    EXPECT_EQ(path.mDirectory, "");
}

TEST(FilePath, ParseNullParsesTheStoredPathAgain) {
    FilePath path;
    path.Parse("./data/Images/a.png");
    // Only derived parts are cleared. mFullPath stays, and it is what Parse reads when it is given
    // null.
    path.mDirectory.clear();
    path.mFileName.clear();
    path.Parse(nullptr);
    EXPECT_EQ(path.mDirectory, ".\\data\\Images\\");
    EXPECT_EQ(path.mFileName, "a");
    FilePath empty;
    empty.Parse(nullptr);
    EXPECT_EQ(empty.mFullPath, "");
}

TEST(FilePath, LastWriteTimeOfFilesAndMissingOnes) {
    TestKit::TempDir dir;
    auto file = dir.Write("a.txt", "x");
    FilePath existing((file.string()).c_str());
    // 100-ns units since 1601: any file written today lies past the year 2000.
    EXPECT_GT(existing.LastAccessTime(), 125911584000000000ull);
    FilePath missing((dir.Path() / "none.txt").string().c_str());
    // Zero stands for a file that is not there.
    EXPECT_EQ(missing.LastAccessTime(), 0u);
    EXPECT_EQ(FilePath().LastAccessTime(), 0u);
}

TEST(ListFolder, EntriesInNameOrderWithFoldersMarkedAndHiddenSkipped) {
    TestKit::TempDir dir;
    dir.Write(".hidden", "");
    dir.Write("x.png", "");
    dir.Write("Sub/inner.txt", "");
    dir.Write("b.txt", "");
    dir.Write("A.txt", "");
    std::string folder = dir.Path().string() + "/";
    // The entry put in beforehand shows that ListFolder appends and does not clear the list.
    std::vector<std::string> out = {"kept"};
    ListFolder(folder, out);
    // Case is ignored in the order: by byte values "Sub/" would come before "b.txt". Folders end
    // in a slash, and what lies inside them is not listed.
    std::vector<std::string> expected = {"kept", folder + "A.txt", folder + "b.txt", folder + "Sub/", folder + "x.png"};
    EXPECT_EQ(out, expected);
}

TEST(ListFolder, MissingFolderListsNothing) {
    std::vector<std::string> out;
    ListFolder("/no/such/folder/", out);
    EXPECT_TRUE(out.empty());
}

TEST(GetFilesInFolder, ListsTheDirectoryOfThePathAndCounts) {
    TestKit::TempDir dir;
    dir.Write("one.json", "");
    dir.Write("two.json", "");
    FilePath path((dir.Path() / "one.json").string().c_str());
    std::vector<std::string> out = {"before"};
    // The result counts the two files found, not the entry that was already in the list.
    EXPECT_EQ(GetFilesInFolder(path, out), 2);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NE(out[1].find("one.json"), std::string::npos);
}

TEST(FileExists, FilesAndFoldersWithEitherSeparator) {
    TestKit::TempDir dir;
    auto file = dir.Write("sub/f.txt", "");
    EXPECT_TRUE(FileExists(file.string()));
    EXPECT_TRUE(FileExists(dir.Path().string()));
    // Mixes both separators in one path, as joined paths may do.
    std::string backslashed = (dir.Path() / "sub").string() + "\\f.txt";
    EXPECT_TRUE(FileExists(backslashed));
    EXPECT_FALSE(FileExists((dir.Path() / "missing").string()));
    EXPECT_FALSE(FileExists(""));
}

} // namespace
} // namespace ZEL
