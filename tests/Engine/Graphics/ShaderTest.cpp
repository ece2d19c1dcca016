/*
 * Checks the shipped shader programs against what the engine sets and feeds, then how shaders and
 * programs behave when something is wrong with them. The first two tests walk one table of
 * programs, uniforms and types and ask GL what the linked programs really expose. The compile and
 * link tests write broken sources to a temporary folder, load them through the resource manager
 * and read the message boxes the fixture recorded, while the last two call the creating functions
 * directly. A program is made current before its uniforms are set.
 */
#include "Engine/Graphics/Shader.h"
#include "GLTree.h"
#include "Platform/Messages.h"

#include <gtest/gtest.h>

#include <set>

namespace ZEL {
namespace {

// The type is what GL reports for the uniform after linking, so a sampler stands as GL_SAMPLER_2D
// although an integer unit number is written to it.
struct UniformUse {
    const char* name;
    GLenum type;
};

struct ProgramUse {
    const char* program;
    std::vector<UniformUse> uniforms;
};

// Every program the engine fetches by name, with every uniform the engine sets on it and the
// type its setter writes; a uniform the program lacks would print "<name>error" every frame.
const std::vector<ProgramUse>& ShippedPrograms() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid. A program with an empty uniform list, such as VertexColor.shader, still has its link
    // and its attributes checked.
    static const std::vector<ProgramUse> programs = {
        {"Line.shader", {{"mtxViewProj", GL_FLOAT_MAT4}, {"mtxModel", GL_FLOAT_MAT4}}},
        {"VertexColor.shader", {}},
        {"TextureMap.shader",
         {{"mtxModel", GL_FLOAT_MAT4}, {"texTransform", GL_FLOAT_MAT3}, {"ts_diffuse", GL_SAMPLER_2D},
          {"modulationColor", GL_FLOAT_VEC4}, {"mOutline", GL_FLOAT_VEC4}, {"blur", GL_INT},
          {"mGeneralModCol", GL_FLOAT_VEC4}, {"mtxViewProj", GL_FLOAT_MAT4}, {"AlphaRen", GL_INT},
          {"forAlpha", GL_SAMPLER_2D}}},
        {"TilemapBackgroundObject.shader",
         {{"mtxModel", GL_FLOAT_MAT4}, {"texTransform", GL_FLOAT_MAT3}, {"ts_diffuse", GL_SAMPLER_2D},
          {"modulationColor", GL_FLOAT_VEC4}, {"mOutline", GL_FLOAT_VEC4}, {"blur", GL_INT},
          {"mGeneralModCol", GL_FLOAT_VEC4}, {"mtxViewProj", GL_FLOAT_MAT4}, {"zPlace", GL_FLOAT}}},
        {"text.shader",
         {{"colorTexture", GL_SAMPLER_2D}, {"tintColor", GL_FLOAT_VEC4}, {"filled", GL_INT},
          {"mtxModel", GL_FLOAT_MAT4}, {"texTransform", GL_FLOAT_MAT3}, {"blur", GL_INT},
          {"mtxViewProj", GL_FLOAT_MAT4}}},
        {"WhiteRender.shader", {{"mtxViewProj", GL_FLOAT_MAT4}}},
        {"Tilemap.shader",
         {{"mtxViewProj", GL_FLOAT_MAT4}, {"mtxModel", GL_FLOAT_MAT4}, {"texTransform", GL_FLOAT_MAT3},
          {"modulationColor", GL_FLOAT_VEC4}, {"ts_diffuse", GL_SAMPLER_2D}, {"current_buffer", GL_SAMPLER_2D},
          {"uv_min", GL_FLOAT_VEC2}, {"uv_max", GL_FLOAT_VEC2}, {"repeatX", GL_FLOAT}, {"repeatY", GL_FLOAT},
          {"fbSize", GL_FLOAT_VEC2}}},
        {"Instance.shader",
         {{"mtxViewProj", GL_FLOAT_MAT4}, {"ts_diffuse", GL_SAMPLER_2D}, {"texTransform", GL_FLOAT_MAT3}}},
        {"Blur.shader", {{"horizontal", GL_INT}}},
        {"RenderingQuad.shader", {{"modColor", GL_FLOAT_VEC4}}},
        {"ComposedWindow1.shader", {{"picture0", GL_SAMPLER_2D}}},
        {"ComposedWindow2.shader", {{"picture0", GL_SAMPLER_2D}, {"picture1", GL_SAMPLER_2D}}},
        {"ComposedWindow3.shader",
         {{"picture0", GL_SAMPLER_2D}, {"picture1", GL_SAMPLER_2D}, {"picture2", GL_SAMPLER_2D}}},
        {"ComposedWindow4.shader",
         {{"picture0", GL_SAMPLER_2D}, {"picture1", GL_SAMPLER_2D}, {"picture2", GL_SAMPLER_2D},
          {"picture3", GL_SAMPLER_2D}}},
        {"AdditiveRenderingQuad.shader", {{"forAdditive", GL_SAMPLER_2D}, {"ts_diffuse", GL_SAMPLER_2D}}},
    };
    return programs;
}

using Shaders = GLTree;

TEST_F(Shaders, EveryShippedProgramLinksWithTheUniformsTheEngineSets) {
    for (const ProgramUse& use : ShippedPrograms()) {
        ShaderProgram* program = UseProgram(use.program);
        ASSERT_NE(program, nullptr) << use.program;
        GLint linked = GL_FALSE;
        glGetProgramiv(program->mHandle, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << use.program;
        for (const UniformUse& uniform : use.uniforms) {
            // GL gives -1 also for a uniform that is declared but has no effect, as the linker may
            // drop it, so a location shows more than a declaration.
            const int location = program->GetUniformLocation(uniform.name);
            EXPECT_NE(location, -1) << use.program << " lacks " << uniform.name;
            GLuint index = GL_INVALID_INDEX;
            // The type query takes a uniform index, which is not the location. An inactive name
            // leaves GL_INVALID_INDEX, and going on with it would add a misleading type failure to
            // the location failure already recorded.
            glGetUniformIndices(program->mHandle, 1, &uniform.name, &index);
            if (index == GL_INVALID_INDEX)
                continue;
            GLint type = 0;
            glGetActiveUniformsiv(program->mHandle, 1, &index, GL_UNIFORM_TYPE, &type);
            EXPECT_EQ(static_cast<GLenum>(type), uniform.type) << use.program << " " << uniform.name;
        }
    }
    // The message is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(mBoxes.mBoxes.empty()) << mBoxes.mBoxes.front().caption << "\n" << mBoxes.mBoxes.front().text;
}

TEST_F(Shaders, ProgramsReadOnlyTheModelAndInstanceAttributes) {
    const std::set<GLint> allowed = {0, 1, 2, 4};
    for (const ProgramUse& use : ShippedPrograms()) {
        ShaderProgram* program = UseProgram(use.program);
        ASSERT_NE(program, nullptr) << use.program;
        GLint count = 0;
        glGetProgramiv(program->mHandle, GL_ACTIVE_ATTRIBUTES, &count);
        std::set<GLint> used;
        for (GLint i = 0; i < count; ++i) {
            char name[64] = {};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveAttrib(program->mHandle, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
            // The loop counts active-attribute indices, and these need not equal locations, so the
            // location is looked up by name. A built-in such as gl_VertexID gives -1, which is not
            // among the allowed locations and would fail the test.
            used.insert(glGetAttribLocation(program->mHandle, name));
        }
        for (GLint location : used)
            EXPECT_TRUE(allowed.count(location)) << use.program << " reads attribute " << location;
        EXPECT_TRUE(used.count(0)) << use.program << " does not read the position";
        const std::string name = use.program;
        if (name == "WhiteRender.shader" || name == "Instance.shader") {
            EXPECT_TRUE(used.count(4)) << use.program << " does not read the instance position";
        }
    }
}

TEST_F(Shaders, CompileErrorShowsTheSourcePathAndTheLog) {
    TestKit::TempDir dir;
    dir.Write("data/Shaders/1st/Broken.vert", "#version 330 core\nvoid main() { this is not glsl }\n");
    dir.Write("data/Shaders/1st/Fine.frag", "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
    dir.Write("data/Shaders/2nd/Broken.shader", R"({"VertexShader": "Broken.vert", "PixelShader": "Fine.frag"})");
    // Declared after the folder, so it is destroyed first and the old working directory is back
    // before the folder object goes.
    TestKit::ScopedCwd cwd(dir.Path());
    mManager->LoadFolder("./data/");
    TResource<ShaderProgram>* handle = mManager->GetResource<ShaderProgram>("Broken.shader");
    // At least one box, since linking with a shader that did not compile can fail too and report
    // itself; the compile error has to come first.
    ASSERT_GE(mBoxes.mBoxes.size(), 1u);
    const Platform::BoxRequest& box = mBoxes.mBoxes.front();
    EXPECT_EQ(box.caption, "Shader Compilation Error: .\\data\\Shaders\\1st\\Broken.vert");
    EXPECT_EQ(box.icon, Platform::BoxIcon::Error);
    EXPECT_EQ(box.buttons, Platform::BoxButtons::Ok);
    Shader* shader = mManager->GetResource<Shader>("Broken.vert")->mData;
    ASSERT_NE(shader, nullptr);
    char log[2048] = {};
    glGetShaderInfoLog(shader->mHandle, sizeof(log), nullptr, log);
    // An empty log would equal the zeroed buffer and let the comparison below pass, so the text
    // must first be shown to hold something.
    EXPECT_FALSE(box.text.empty());
    EXPECT_EQ(box.text, log);
    // The program is still made and filed.
    ASSERT_NE(handle->mData, nullptr);
    EXPECT_EQ(handle->mData->mShaders[0], shader);
}

TEST_F(Shaders, LinkErrorShowsTheLinkBoxWithTheLog) {
    TestKit::TempDir dir;
    dir.Write("data/Shaders/1st/Plain.vert", "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n");
    // Each stage compiles; only the link finds that the function has no body.
    dir.Write("data/Shaders/1st/Wants.frag",
              "#version 330 core\nvec4 Elsewhere();\nout vec4 c;\nvoid main() { c = Elsewhere(); }\n");
    dir.Write("data/Shaders/2nd/Mismatch.shader", R"({"VertexShader": "Plain.vert", "PixelShader": "Wants.frag"})");
    TestKit::ScopedCwd cwd(dir.Path());
    mManager->LoadFolder("./data/");
    TResource<ShaderProgram>* handle = mManager->GetResource<ShaderProgram>("Mismatch.shader");
    // Exactly one box: both stages compile, so the link is the one step that reports, unlike in
    // the compile test, where more may follow.
    ASSERT_EQ(mBoxes.mBoxes.size(), 1u);
    EXPECT_EQ(mBoxes.mBoxes[0].caption, "Shader Linking Error");
    EXPECT_EQ(mBoxes.mBoxes[0].icon, Platform::BoxIcon::Error);
    ASSERT_NE(handle->mData, nullptr);
    char log[2048] = {};
    glGetProgramInfoLog(handle->mData->mHandle, sizeof(log), nullptr, log);
    EXPECT_EQ(mBoxes.mBoxes[0].text, log);
    // The shaders are attached for the link only.
    GLint attached = -1;
    glGetProgramiv(handle->mData->mHandle, GL_ATTACHED_SHADERS, &attached);
    EXPECT_EQ(attached, 0);
}

TEST_F(Shaders, MissingUniformPrintsItsNameFollowedByError) {
    // The lambdas capture nothing, so they convert to plain function pointers. Rows with a missing
    // name expect it joined to "error" without a space; rows with an existing uniform expect
    // silence, so a setter that printed regardless would fail.
    struct SetterCase {
        const char* program;
        void (*set)(ShaderProgram*);
        const char* printed;
    };
    const SetterCase cases[] = {
        {"TextureMap.shader", [](ShaderProgram* p) { p->SetUniform("noSuchFloat", 1.0f); }, "noSuchFloaterror\n"},
        {"TextureMap.shader", [](ShaderProgram* p) { p->SetUniform("noSuchColor", ZEVec4(1, 1, 1, 1)); },
         "noSuchColorerror\n"},
        {"TextureMap.shader", [](ShaderProgram* p) { p->SetUniform("noSuchMatrix", ZEMtx44::Identity()); },
         "noSuchMatrixerror\n"},
        {"Blur.shader", [](ShaderProgram* p) { p->SetTexTransform(ZEMtx33::Identity()); }, "texTransformerror\n"},
        {"TextureMap.shader", [](ShaderProgram* p) { p->SetUniform("mtxModel", ZEMtx44::Identity()); }, ""},
        {"TextureMap.shader", [](ShaderProgram* p) { p->SetUniform("modulationColor", ZEVec4(1, 0, 0, 1)); }, ""},
        {"TilemapBackgroundObject.shader", [](ShaderProgram* p) { p->SetUniform("zPlace", -7.0f); }, ""},
        {"TextureMap.shader", [](ShaderProgram* p) { p->SetTexTransform(ZEMtx33::Identity()); }, ""},
    };
    for (const SetterCase& c : cases) {
        ShaderProgram* program = UseProgram(c.program);
        ASSERT_NE(program, nullptr);
        // Capture starts after the program is loaded and made current, so output from loading it
        // is not counted against the setter.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        c.set(program);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.program;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.program << " " << c.printed;
    }
}

TEST_F(Shaders, OnlyTheLowerCaseFragExtensionMakesAFragmentShader) {
    struct KindCase {
        const char* file;
        int kind;
        GLenum glType;
    };
    // The same source is valid for both stages, so the extension alone decides the kind. The
    // second row shows that the comparison respects case and that a file not recognised as a
    // fragment shader becomes a vertex shader.
    const KindCase cases[] = {
        {"data/a.frag", Shader::FragmentKind, GL_FRAGMENT_SHADER},
        {"data/b.FRAG", Shader::VertexKind, GL_VERTEX_SHADER},
        {"data/c.vert", Shader::VertexKind, GL_VERTEX_SHADER},
    };
    for (const KindCase& c : cases) {
        TestKit::TempDir dir;
        const auto path = dir.Write(c.file, "#version 330 core\nvoid main() {}\n");
        std::unique_ptr<Shader> shader(CreateShader(path.string().c_str()));
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->mKind, c.kind) << c.file;
        GLint type = 0;
        // Asks GL itself, so a shader with the right mKind but made for the wrong stage is caught.
        glGetShaderiv(shader->mHandle, GL_SHADER_TYPE, &type);
        EXPECT_EQ(static_cast<GLenum>(type), c.glType) << c.file;
    }
    EXPECT_EQ(CreateShader(nullptr), nullptr);
}

// With a null fragment shader the program is still created, named after the last part of its path,
// and holds the vertex shader in slot 0. No link is tried: a failed one would have shown its box,
// and the list stays empty.
TEST_F(Shaders, ProgramWithoutFragmentShaderIsNotLinked) {
    Shader* vertex = mManager->GetResource<Shader>("VertexTransform.vert")->mData;
    ASSERT_NE(vertex, nullptr);
    std::unique_ptr<ShaderProgram> program(CreateShaderProgram("./x/Half.shader", vertex, nullptr));
    EXPECT_EQ(program->mName, "Half.shader");
    EXPECT_EQ(program->mShaders[0], vertex);
    // Starts as true so that the expected false must come from the query.
    GLint linked = GL_TRUE;
    glGetProgramiv(program->mHandle, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_FALSE);
    EXPECT_TRUE(mBoxes.mBoxes.empty());
}

} // namespace
} // namespace ZEL
