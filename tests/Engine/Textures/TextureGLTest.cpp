/*
 * Checks textures against a real GL context: their sampling settings, the stored rows, what they
 * look like when drawn, and when their GL name goes away. Each test opens a GLWindow first and
 * then creates its textures. kPicture is the shared known image; it is written as a PNG, loaded,
 * and compared either with the texels read back or with the pixels DrawWholeTarget renders. The
 * last test loads the shipped pictures through the resource manager and checks their sizes.
 */
#include "Engine/Graphics/Texture.h"
#include "PictureFiles.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

namespace ZEL {
namespace {

using TestKit::GLWindow;
using TestKit::Printed;
using TestKit::TempDir;

// Three by two, rows top first: red green blue over white, half-transparent black, yellow.
const std::vector<uint8_t> kPicture = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                       255, 255, 255, 255, 0, 0, 0, 128, 255, 255, 0, 255};

using Rgba = std::array<int, 4>;

// Four bytes for each pixel and three pixels to a row: column 1 of row 1 starts at byte (1 * 3 +
// 1) * 4 = 16, the half-transparent black.
Rgba PictureAt(int column, int rowFromTop) {
    const size_t i = static_cast<size_t>(rowFromTop * 3 + column) * 4;
    return {kPicture[i], kPicture[i + 1], kPicture[i + 2], kPicture[i + 3]};
}

// The caller owns the shader and deletes it. A failed compile is recorded without stopping, since
// a gtest ASSERT cannot be used in a function that returns a value.
GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    EXPECT_TRUE(ok);
    return shader;
}

// Draws the bound texture on unit 0 over the whole of a width by height target, v = 0 at the
// bottom, and reads the target back (rows bottom first).
std::vector<Rgba> DrawWholeTarget(int width, int height) {
    // The four corners come from gl_VertexID alone, so no vertex buffer is needed: 0 to 3 give
    // (0,0), (1,0), (0,1), (1,1), a strip that covers the target.
    const char* vertex = R"(#version 330 core
        out vec2 uv;
        void main() {
            vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
            uv = corner;
            gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
        })";
    const char* fragment = R"(#version 330 core
        in vec2 uv;
        uniform sampler2D picture;
        out vec4 color;
        void main() { color = texture(picture, uv); })";
    GLuint program = glCreateProgram();
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glUseProgram(program);
    // The sampler reads unit 0, so the caller must have its texture bound there.
    glUniform1i(glGetUniformLocation(program, "picture"), 0);

    // Making the target binds it in place of the caller's texture. The old binding is remembered
    // here and restored before drawing, or the shader would sample the very texture it renders
    // into.
    GLint drawn = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &drawn);
    GLuint target = 0, fbo = 0, vao = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(drawn));
    glViewport(0, 0, width, height);
    // With blending on, the half-transparent pixel would be mixed with the clear colour instead of
    // arriving as stored.
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // A core context refuses to draw without a vertex array object, even when the shader reads no
    // attributes.
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    // Rows of RGBA bytes are multiples of 4, so the default pack alignment adds no padding and the
    // size is exact.
    std::vector<uint8_t> bytes(static_cast<size_t>(width * height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::vector<Rgba> pixels;
    for (size_t i = 0; i < bytes.size(); i += 4)
        pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]});

    // Objects are unbound before they are deleted. The caller's texture stays bound, but the
    // viewport, the clear colour and the disabled blending remain as set here.
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &target);
    glUseProgram(0);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return pixels;
}

// Asks about the texture currently bound, so bind the one in question first.
GLint Parameter(GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

TEST(TextureGL, NewTextureHasANameWithClampedNearestSampling) {
    // The window is declared before the texture, so the texture is destroyed first, while its
    // context still exists.
    GLWindow window;
    ZEL_REQUIRE_GL(window);
    Texture texture;
    ASSERT_NE(texture.mGLTexture, 0u);
    // A name from glGenTextures counts as a texture only once it has been bound. Asking before
    // this test binds it shows that the constructor has already done so.
    EXPECT_TRUE(glIsTexture(texture.mGLTexture));
    glBindTexture(GL_TEXTURE_2D, texture.mGLTexture);
    EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(Parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(Parameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(TextureGL, UploadedPictureReadsBackBottomRowFirst) {
    GLWindow window;
    ZEL_REQUIRE_GL(window);
    TempDir dir;
    const std::string path = TestKit::WritePng(dir, "rows.png", 3, 2, 4, kPicture);
    Texture texture;
    texture.LoadFromFile(path.c_str());
    // After the upload the texture no longer holds the pixels in main memory.
    EXPECT_EQ(texture.mPixels, nullptr);
    glBindTexture(GL_TEXTURE_2D, texture.mGLTexture);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    ASSERT_EQ(width, 3);
    ASSERT_EQ(height, 2);
    // Three by two texels of 4 bytes. GL stores the bottom row first, so the white, black and
    // yellow row of kPicture is expected ahead of the red, green and blue one.
    std::vector<uint8_t> stored(24);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, stored.data());
    const std::vector<uint8_t> expected = {255, 255, 255, 255, 0, 0, 0, 128, 255, 255, 0, 255,
                                           255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    EXPECT_EQ(stored, expected);
    // No mipmaps: nearest sampling of level 0 must be complete on its own.
    EXPECT_EQ(Parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
}

TEST(TextureGL, DrawnTextureShowsThePictureUpright) {
    GLWindow window;
    ZEL_REQUIRE_GL(window);
    TempDir dir;
    const std::string path = TestKit::WritePng(dir, "rows.png", 3, 2, 4, kPicture);
    Texture texture;
    texture.LoadFromFile(path.c_str());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.mGLTexture);
    // The target has the picture's size, so each pixel centre falls on one texel and colours can
    // be compared exactly.
    const std::vector<Rgba> shown = DrawWholeTarget(3, 2);
    // y counts from the bottom and PictureAt from the top, hence 1 - y: the pixel at 0, 0 must be
    // the white one of the lower row.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(shown[static_cast<size_t>(y * 3 + x)], PictureAt(x, 1 - y)) << "at " << x << ", " << y;
}

TEST(TextureGL, PictureThatCannotBeReadLeavesAValidEmptyTexture) {
    GLWindow window;
    ZEL_REQUIRE_GL(window);
    TempDir dir;
    Texture texture;
    Printed([&] { texture.LoadFromFile((dir.Path() / "missing.png").c_str()); });
    ASSERT_NE(texture.mGLTexture, 0u);
    EXPECT_TRUE(glIsTexture(texture.mGLTexture));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.mGLTexture);
    // An image-less texture samples as opaque black in a core context; what matters is that
    // binding and drawing with it are no GL error.
    DrawWholeTarget(2, 2);
    // GL keeps an error until it is asked for, so this one check covers the load, the binding and
    // the drawing above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(TextureGL, DeletedTextureFreesItsName) {
    GLWindow window;
    ZEL_REQUIRE_GL(window);
    auto* texture = new Texture();
    // The name is copied out first, because the texture cannot be asked for it once it is deleted.
    const GLuint name = texture->mGLTexture;
    ASSERT_TRUE(glIsTexture(name));
    delete texture;
    EXPECT_FALSE(glIsTexture(name));
}

TEST(TextureGL, ImporterLoadsTheShippedPicturesWithTheirSizes) {
    struct ShippedCase {
        const char* key;
        int width;
        int height;
    };
    // The keys are bare file names without folders, and each texture takes its key as its name.
    // The last size is the one the common atlas's regions are computed from.
    const ShippedCase cases[] = {
        {"Default.png", 8, 8},
        {"HennyPenny-Regular.png", 512, 512},
        {"common_assets.png", 512, 336},
    };
    GLWindow window;
    ZEL_REQUIRE_GL(window);
    // The order matters on the way out: the manager shuts down first, then the tree goes, and the
    // window with its context last.
    TestKit::DataTreeCopy tree;
    TestKit::ManagerScope manager;
    manager.Register();
    for (const ShippedCase& c : cases) {
        TResource<Texture>* handle = nullptr;
        const std::string printed = Printed([&] { handle = manager->GetResource<Texture>(c.key); });
        EXPECT_EQ(printed, "") << c.key;
        ASSERT_NE(handle, nullptr) << c.key;
        ASSERT_NE(handle->mData, nullptr) << c.key;
        EXPECT_EQ(handle->mData->mName, c.key);
        EXPECT_EQ(handle->mData->mWidth, c.width) << c.key;
        EXPECT_EQ(handle->mData->mHeight, c.height) << c.key;
        EXPECT_TRUE(glIsTexture(handle->mData->mGLTexture)) << c.key;
    }
}

} // namespace
} // namespace ZEL
