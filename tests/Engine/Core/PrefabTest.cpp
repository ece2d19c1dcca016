/*
 * Checks GameObject::LoadFromPrefab against a prefab file that the tests write into a temporary
 * folder. The fixture makes that folder the working directory, because the loader looks for
 * ./data/jsons/prefabs.json relative to it. A test writes its text, loads a prefab by name into an
 * object and then compares the object's fields, components and children. Where a load goes wrong,
 * the text printed during the call is captured and compared as well.
 */
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TransformComp.h"
#include "ObjectProbes.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace ZEL {
namespace {

using TestKit::ProbeComp;

// The two MovPlat entries differ in tag, id and enabled flag, so a test can tell which one was
// applied last. TransformComp reads its position from the key "Postion", so keep that spelling
// here.
const char* const kPrefabs = R"({"Prefabs": [
    {"Name": "Bullet", "Tag": "Shot", "Uid": 3, "Enabled": true,
     "Components": [{"_type": "TransformComp", "Postion": {"x": 1, "y": 0, "z": 0}, "Scale": {"x": 1, "y": 1}, "Rotation": 0},
                    {"_type": "ProbeComp", "Value": 9}],
     "Children": [{"Name": "Trail", "Tag": "", "Uid": 4, "Enabled": true, "Components": null, "Children": null}]},
    {"Name": "MovPlat", "Tag": "Floor", "Uid": 5, "Enabled": true, "Components": null, "Children": null},
    {"Name": "MovPlat", "Tag": "Moving", "Uid": 6, "Enabled": false, "Components": null, "Children": null}
]})";

class PrefabTest : public TestKit::ObjectModelTest {
protected:
    // Keeps the path that Write returns, so that a test can lock and reread the very file it
    // wrote.
    void WritePrefabs(const std::string& text) { mPrefabFile = mDir.Write("data/jsons/prefabs.json", text); }

    // Declared before mCwd, whose initialiser reads its path. Members are destroyed in reverse
    // order, so mCwd goes before the folder object does.
    TestKit::TempDir mDir;
    TestKit::ScopedCwd mCwd{mDir.Path()};
    std::filesystem::path mPrefabFile;
};

// Makes a file unwritable even for the super-user (immutable where the file system allows it);
// gives the flag back at the end so the folder can be removed.
class UnwritableFile {
public:
    explicit UnwritableFile(const std::filesystem::path& path) : mPath(path) {
        // Mode 0444 stops an ordinary user, but root may write regardless of the mode, hence the
        // immutable flag as a second barrier. Errors are not checked here; Holds() tells whether
        // the file really resists writing.
        chmod(path.c_str(), 0444);
        int fd = open(path.c_str(), O_RDONLY);
        if (fd >= 0) {
            int flags = 0;
            if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                // The old flags are saved before the immutable bit is added, so the destructor can
                // put back exactly what was there.
                mFlags = flags;
                flags |= FS_IMMUTABLE_FL;
                ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            close(fd);
        }
    }
    ~UnwritableFile() {
        // The flag has to be cleared before the chmod below, as an immutable file refuses a change
        // of mode.
        if (mFlags) {
            int fd = open(mPath.c_str(), O_RDONLY);
            if (fd >= 0) {
                int flags = *mFlags;
                ioctl(fd, FS_IOC_SETFLAGS, &flags);
                close(fd);
            }
        }
        chmod(mPath.c_str(), 0644);
    }
    bool Holds() const {
        // Tries a real open instead of looking at mode or flags, so the answer holds for root too.
        // Without O_TRUNC a successful open leaves the content alone.
        int fd = open(mPath.c_str(), O_WRONLY);
        if (fd >= 0)
            close(fd);
        return fd < 0;
    }

private:
    std::filesystem::path mPath;
    // Stays empty when the flags could not be read; the destructor then only resets the mode.
    std::optional<int> mFlags;
};

TEST_F(PrefabTest, FillsTheObjectFromThePrefabOfThatName) {
    WritePrefabs(kPrefabs);
    GameObject bullet;
    bullet.LoadFromPrefab("Bullet");
    EXPECT_EQ(bullet.mName, "Bullet");
    EXPECT_EQ(bullet.mTag, "Shot");
    ASSERT_EQ(bullet.mComponents.size(), 2u);
    EXPECT_EQ(bullet.GetComp<TransformComp>()->mLocal.mPosition.x, 1.0f);
    EXPECT_EQ(bullet.GetComp<ProbeComp>()->mValue, 9);
    ASSERT_EQ(bullet.mChildren.size(), 1u);
    EXPECT_EQ(bullet.mChildren[0]->mName, "Trail");
}

TEST_F(PrefabTest, EveryPrefabOfThatNameIsAppliedInTurn) {
    WritePrefabs(kPrefabs);
    GameObject platform;
    // Both entries go into the same object in file order, so Floor, 5, true gives way to Moving,
    // 6, false.
    platform.LoadFromPrefab("MovPlat");
    EXPECT_EQ(platform.mTag, "Moving");
    EXPECT_EQ(platform.mUid, 6u);
    EXPECT_FALSE(platform.mEnabled);
}

TEST_F(PrefabTest, FileIsOnlyRead) {
    WritePrefabs(kPrefabs);
    // Has to come after WritePrefabs, which could not write the file once it is locked.
    UnwritableFile guard(mPrefabFile);
    if (!guard.Holds())
        GTEST_SKIP() << "this file system lets the file be written whatever its mode";
    GameObject bullet;
    bullet.LoadFromPrefab("Bullet");
    EXPECT_EQ(bullet.mTag, "Shot");
    EXPECT_EQ(TestKit::ReadFile(mPrefabFile), kPrefabs);
}

TEST_F(PrefabTest, MissingKeyOfAPrefabIsReportedWithTheFileAndThePrefab) {
    WritePrefabs(R"({"Prefabs": [{"Name": "Bullet", "Uid": 3, "Enabled": true, "Components": null, "Children": null}]})");
    GameObject bullet;
    // The load does not stop at the missing key: the name is still taken and the tag keeps its
    // empty default.
    std::string printed = TestKit::Printed([&] { bullet.LoadFromPrefab("Bullet"); });
    EXPECT_EQ(printed, "./data/jsons/prefabs.json: Bullet: key \"Tag\" is missing\n");
    EXPECT_EQ(bullet.mName, "Bullet");
    EXPECT_EQ(bullet.mTag, "");
}

struct UnchangedCase {
    const char* what;
    const char* file; // nullptr: no prefab file at all
    const char* name;
    const char* report; // a part of the one line printed, nullptr: nothing printed
};

TEST_F(PrefabTest, ObjectStaysAsItWasWhenNothingCanBeLoaded) {
    const UnchangedCase cases[] = {
        {"no file", nullptr, "Bullet", nullptr},
        {"no prefab of that name", kPrefabs, "Rocket", nullptr},
        {"broken JSON", R"({"Prefabs": [{"Name": "Bullet", "Tag": "Sh)", "Bullet", "./data/jsons/prefabs.json: not valid JSON"},
        {"no prefab list", R"({"Bullets": []})", "Bullet", "\"Prefabs\""},
    };
    for (const UnchangedCase& c : cases) {
        // Without this a case with no file would find the one left by the case before. Removing a
        // file that is not there is no error.
        std::filesystem::remove(mDir.Path() / "data/jsons/prefabs.json");
        if (c.file)
            WritePrefabs(c.file);
        GameObject object;
        object.mName = "Keep";
        // The name and this one component are what a partial load would disturb: a Bullet read
        // half-way would replace "Keep" or change the component count.
        object.AddComp<ProbeComp>();
        std::string printed = TestKit::Printed([&] { object.LoadFromPrefab(c.name); });
        EXPECT_EQ(object.mName, "Keep") << c.what;
        EXPECT_EQ(object.mComponents.size(), 1u) << c.what;
        if (c.report) {
            EXPECT_NE(printed.find(c.report), std::string::npos) << c.what << ": " << printed;
            EXPECT_EQ(TestKit::CountLines(printed), 1) << c.what << ": " << printed;
        } else {
            EXPECT_EQ(printed, "") << c.what;
        }
    }
}

} // namespace
} // namespace ZEL
