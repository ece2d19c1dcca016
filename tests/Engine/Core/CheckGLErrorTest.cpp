/*
 * Provokes real OpenGL errors in a live context and compares the stderr line CheckGLError writes
 * for each, then checks that it stays quiet when no error is pending. Each test makes its window
 * first, because GL calls need a current context.
 */
#include "Engine/Core/Diagnostics.h"
#include "Support/TestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace ZEL {
namespace {

struct GLErrorCase {
    void (*provoke)();
    const char* line;
};

TEST(CheckGLError, ReportsTheErrorWithFileAndLineOnce) {
    TestKit::GLWindow window;
    ZEL_REQUIRE_GL(window);
    const GLErrorCase cases[] = {
        {[] { glEnable(0x7FFF); }, "GL_INVALID_ENUM - draw.cpp:42\n"},
        {[] { glLineWidth(-1.0f); }, "GL_INVALID_VALUE - draw.cpp:42\n"},
        {[] { glBindFramebuffer(GL_FRAMEBUFFER, 0); glUseProgram(12345); }, "GL_INVALID_VALUE - draw.cpp:42\n"},
    };
    for (const auto& c : cases) {
        c.provoke();
        testing::internal::CaptureStderr();
        CheckGLError("draw.cpp", 42);
        // Reading a GL error clears it, so this second call must find nothing; a repeat would add
        // a line ending in 43.
        CheckGLError("draw.cpp", 43);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
}

TEST(CheckGLError, NoErrorNoLine) {
    TestKit::GLWindow window;
    ZEL_REQUIRE_GL(window);
    testing::internal::CaptureStderr();
    CheckGLError("draw.cpp", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
} // namespace ZEL
