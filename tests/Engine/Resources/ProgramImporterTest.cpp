/*
 * Checks how shader program files are turned into programs and how model files are read, through
 * the resource manager and small file trees made for each test. A test writes its files, registers
 * the tree and then asks for a resource by its bare name, which triggers the import. The checks
 * look at the shaders in the program's two slots, at the entries the manager has filed meanwhile
 * and at the text it printed. A faulty program file still gives a program, with the fault
 * reported.
 */
#include "Engine/Graphics/Model.h"
#include "Engine/Graphics/Shader.h"
#include "Engine/Graphics/Texture.h"
#include "ResourceTree.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>

namespace ZEL {
namespace {

// No GL context here: programs and shaders are made without GL objects, which is all these
// tests look at (which shaders a program gets and what the manager files meanwhile).
using ProgramImport = ResourceTree;

// The program file and its two shaders lie in three different folders, and the program names the
// shaders without a path. Slot 0 holds the vertex shader and slot 1 the pixel shader.
TEST_F(ProgramImport, ShaderNamesResolveAnywhereInTheTree) {
    Write("data/Elsewhere/Mine.vert", "void main() {}");
    Write("data/Deeper/Still/Mine.frag", "void main() {}");
    Write("data/Shaders/2nd/Mine.shader", R"({"VertexShader": "Mine.vert", "PixelShader": "Mine.frag"})");
    Register();
    TResource<ShaderProgram>* handle = mManager->GetResource<ShaderProgram>("Mine.shader");
    ASSERT_NE(handle->mData, nullptr);
    ASSERT_NE(handle->mData->mShaders[0], nullptr);
    ASSERT_NE(handle->mData->mShaders[1], nullptr);
    EXPECT_EQ(handle->mData->mShaders[0]->mName, "Mine.vert");
    EXPECT_EQ(handle->mData->mShaders[1]->mName, "Mine.frag");
    EXPECT_EQ(handle->mData->mName, "Mine.shader");
}

// A vertex shader that is not found leaves slot 0 empty but does not stop the pixel shader from
// loading.
TEST_F(ProgramImport, UnregisteredVertexShaderIsReportedAndRegisteredInTheFirstFolder) {
    Write("data/Shaders/1st/Mine.frag", "void main() {}");
    Write("data/Shaders/2nd/Mine.shader", R"({"VertexShader": "Absent.vert", "PixelShader": "Mine.frag"})");
    Register();
    TResource<ShaderProgram>* handle = nullptr;
    // The whole output is compared, so any further message would fail the test as well.
    EXPECT_EQ(TestKit::Printed([&] { handle = mManager->GetResource<ShaderProgram>("Mine.shader"); }),
              "Resource Manager: Shader Program Importer: The vertex data from this shader was not loaded.\n");
    ASSERT_NE(handle->mData, nullptr);
    EXPECT_EQ(handle->mData->mShaders[0], nullptr);
    EXPECT_NE(handle->mData->mShaders[1], nullptr);
    ASSERT_NE(Filed("Shader", "Absent.vert"), nullptr);
    // The entry is made although no such file exists: the missing name is filed under the 1st
    // folder, not beside the program in 2nd.
    EXPECT_EQ(Filed("Shader", "Absent.vert")->mPath.mFullPath, ".\\data\\Shaders\\1st\\Absent.vert");
}

// Both names are registered, but as a texture and as a program. A lookup by name alone would find
// them, so the type has to be checked before either is used as a shader.
TEST_F(ProgramImport, NameOfAnotherResourceTypeIsNeverTakenAsAShader) {
    Write("data/Images/Default.png");
    Write("data/Shaders/1st/Mine.frag", "void main() {}");
    Write("data/Shaders/2nd/Mine.shader", R"({"VertexShader": "Default.png", "PixelShader": "Other.shader"})");
    Write("data/Shaders/2nd/Other.shader", R"({"VertexShader": "Mine.frag", "PixelShader": "Mine.frag"})");
    Register();
    TResource<ShaderProgram>* handle = nullptr;
    const std::string printed =
        TestKit::Printed([&] { handle = mManager->GetResource<ShaderProgram>("Mine.shader"); });
    ASSERT_NE(handle->mData, nullptr);
    EXPECT_EQ(handle->mData->mShaders[0], nullptr);
    EXPECT_EQ(handle->mData->mShaders[1], nullptr);
    // The other resources keep their entries where their files are.
    EXPECT_EQ(Filed("Texture", "Default.png")->mPath.mFullPath, ".\\data\\Images\\Default.png");
    // A refused name must not move the entry of the resource that owns it, nor, as the next check
    // shows, leave a Shader entry of the same name.
    EXPECT_EQ(Filed("ShaderProgram", "Other.shader")->mPath.mFullPath, ".\\data\\Shaders\\2nd\\Other.shader");
    EXPECT_EQ(Filed("Shader", "Default.png"), nullptr);
    EXPECT_NE(printed.find("\"Default.png\", which is not a shader file"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\"Other.shader\", which is not a shader file"), std::string::npos) << printed;
}

// Every fault must leave a program behind and print a message with both the reason and the file's
// name, so that the file can be found.
TEST_F(ProgramImport, BadProgramFileIsReportedAndStillGivesAProgram) {
    struct BadCase {
        const char* content;  // null: no file
        const char* expected;
    };
    const BadCase cases[] = {
        {nullptr, "cannot be opened"},
        {"{\"VertexShader\": ", "is not valid JSON"},
        {R"({"PixelShader": "Mine.frag"})", "key \"VertexShader\" is missing"},
        {R"({"VertexShader": 4, "PixelShader": "Mine.frag"})", "key \"VertexShader\" is not a string"},
        {R"({"VertexShader": "", "PixelShader": "Mine.frag"})", "key \"VertexShader\" is empty"},
        {R"(["Mine.vert", "Mine.frag"])", "is not an object"},
        {R"({"VertexShader": "../../../../etc/x.vert", "PixelShader": "Mine.frag"})",
         "names \"../../../../etc/x.vert\", a path that leaves ./data/; refused"},
        // Anything but a file of at most the limit is refused without being read.
        {"FOLDER", "cannot be opened (a folder, not a file)"},
    };
    // The pixel shader exists, so in the rows that name it correctly only the vertex entry or the
    // file itself is at fault.
    Write("data/Shaders/1st/Mine.frag", "void main() {}");
    // The tree is registered before the bad files exist, so each one is introduced by its own
    // LoadResource call below.
    Register();
    int n = 0;
    for (const BadCase& c : cases) {
        // A new name per case keeps the entry of one case from answering for the next.
        const std::string name = "Bad" + std::to_string(n++) + ".shader";
        // FOLDER stands for a directory with the name of a program file. The text is wrapped in a
        // string because comparing the bare pointers would compare addresses.
        if (c.content && std::string(c.content) == "FOLDER")
            std::filesystem::create_directories("data/Shaders/2nd/" + name);
        else if (c.content)
            Write("data/Shaders/2nd/" + name, c.content);
        // This call stays outside Printed, so only what the import prints is searched for the
        // expected text.
        mManager->LoadResource(("./data/Shaders/2nd/" + name).c_str(), false, true);
        TResource<ShaderProgram>* handle = nullptr;
        const std::string printed = TestKit::Printed([&] {
            handle = mManager->GetResource<ShaderProgram>(name.c_str());
            // For the missing file the result of GetResource is replaced by that of a direct load,
            // which does try to open the file and reports that it cannot.
            if (!c.content)  // a registered file that is gone is not imported at all
                handle = static_cast<TResource<ShaderProgram>*>(
                    mManager->LoadResource(("./data/Shaders/2nd/" + name).c_str(), true, false));
        });
        ASSERT_NE(handle, nullptr) << name;
        EXPECT_NE(handle->mData, nullptr) << name;
        EXPECT_NE(printed.find(c.expected), std::string::npos) << name << ": " << printed;
        EXPECT_NE(printed.find(name), std::string::npos) << name << ": " << printed;
    }
}

// The content of a model file is ignored: an empty file and one with arbitrary text give the same
// six vertices, and only the name differs.
TEST_F(ProgramImport, ModelFilesOfAnyContentAreTheUnitQuad) {
    Write("data/Models/Quad.model", "");
    Write("data/Models/Other.model", "anything at all");
    Register();
    for (const char* key : {"Quad.model", "Other.model"}) {
        TResource<Model>* handle = mManager->GetResource<Model>(key);
        ASSERT_NE(handle->mData, nullptr) << key;
        EXPECT_EQ(handle->mData->mName, key);
        ASSERT_EQ(handle->mData->mVertices.size(), 6u) << key;
        // The bounds start on the wrong side, minimum at 1 and maximum at -1, so they reach -0.5
        // and 0.5 only if vertices really lie there. Both values are exact in binary, hence the
        // plain comparison.
        float minX = 1, maxX = -1, minY = 1, maxY = -1;
        for (const Vertex& v : handle->mData->mVertices) {
            minX = std::min(minX, v.mPosition[0]);
            maxX = std::max(maxX, v.mPosition[0]);
            minY = std::min(minY, v.mPosition[1]);
            maxY = std::max(maxY, v.mPosition[1]);
        }
        EXPECT_EQ(minX, -0.5f);
        EXPECT_EQ(maxX, 0.5f);
        EXPECT_EQ(minY, -0.5f);
        EXPECT_EQ(maxY, 0.5f);
    }
}

} // namespace
} // namespace ZEL
