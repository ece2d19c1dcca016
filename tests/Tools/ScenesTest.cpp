// The scene generator writes exactly the scene, prefab and test level files that are checked in,
// so editing a scene means editing its code and running the generator again.
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace ZEL {
namespace {

namespace fs = std::filesystem;
using namespace TestKit;

TEST(Scenes, GeneratorRewritesTheCheckedInFilesByteForByte) {
    const fs::path tool = BinaryDir() / "tools" / "tool_gen_scenes";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    TempDir out;
    // The data tree and the whole-program tests' own levels, laid out as in the repository.
    std::string command = "'";
    command.append(tool.string())
        .append("' '")
        .append((out.Path() / "data").string())
        .append("' '")
        .append((out.Path() / "tests" / "Integration").string())
        .append("'");
    ASSERT_EQ(std::system(command.c_str()), 0);

    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out.Path())) {
        if (!entry.is_regular_file())
            continue;
        const fs::path file = fs::relative(entry.path(), out.Path());
        EXPECT_EQ(ReadFile(entry.path()), ReadFile(SourceDir() / file)) << file << " differs from the checked-in copy";
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

} // namespace
} // namespace ZEL
