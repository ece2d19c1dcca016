#pragma once
// What the drawing tests share: a hidden window with a GL 3.3 context, a copy of the data tree
// with every file registered, and an off-screen target to draw into and read back.
#include "Engine/Core/Singleton.h"
#include "Engine/Graphics/Shader.h"
#include "Engine/Resources/ResourceManager.h"
#include "Support/TestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace ZEL {

using Rgba = std::array<int, 4>;

// A framebuffer of RGBA8 colour attachments, all drawn to at once, bound while it lives.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height, int attachments = 1) : mWidth(width), mHeight(height) {
        glGenFramebuffers(1, &mFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
        mTextures.resize(static_cast<size_t>(attachments));
        glGenTextures(attachments, mTextures.data());
        std::vector<GLenum> buffers;
        for (int i = 0; i < attachments; ++i) {
            glBindTexture(GL_TEXTURE_2D, mTextures[static_cast<size_t>(i)]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D,
                                   mTextures[static_cast<size_t>(i)], 0);
            buffers.push_back(GL_COLOR_ATTACHMENT0 + i);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        glDrawBuffers(attachments, buffers.data());
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    ~OffscreenTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteTextures(static_cast<GLsizei>(mTextures.size()), mTextures.data());
        glDeleteFramebuffers(1, &mFbo);
    }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    Rgba Pixel(int x, int y, int attachment = 0) const {
        glReadBuffer(GL_COLOR_ATTACHMENT0 + attachment);
        unsigned char rgba[4] = {0, 0, 0, 0};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    GLuint Texture(int attachment) const { return mTextures[static_cast<size_t>(attachment)]; }

    int mWidth;
    int mHeight;

private:
    GLuint mFbo = 0;
    std::vector<GLuint> mTextures;
};

// A texture of the given RGBA texels, rows bottom first, nearest filtering.
inline GLuint MakeTexture(int width, int height, const std::vector<unsigned char>& texels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// True when every channel lies within the tolerance of the expected one.
inline bool Near(const Rgba& got, const Rgba& expected, int tolerance = 3) {
    for (size_t i = 0; i < 4; ++i)
        if (got[i] < expected[i] - tolerance || got[i] > expected[i] + tolerance)
            return false;
    return true;
}

inline std::string Show(const Rgba& c) {
    // Built with snprintf: GCC 12 warns falsely (-Wrestrict) on a chain of string additions here.
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", c[0], c[1], c[2], c[3]);
    return text;
}

// The repository's data tree, registered as at start-up, with a current GL context.
class GLTree : public testing::Test {
protected:
    void SetUp() override {
        if (!mWindow.Available())
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        mManager = GetSingleton<ResourceManager>();
        mManager->Initialize();
        mRegistration = TestKit::Printed([this] { mManager->LoadFolder("./data/"); });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    void TearDown() override {
        if (mManager)
            mManager->Shutdown();
        DeleteSingletons();
    }
    // The loaded program of a shipped ".shader" file, in use.
    ShaderProgram* UseProgram(const char* name) {
        TResource<ShaderProgram>* handle = mManager->GetResource<ShaderProgram>(name);
        ShaderProgram* program = handle ? handle->mData : nullptr;
        if (program)
            glUseProgram(program->mHandle);
        return program;
    }

    TestKit::GLWindow mWindow;
    TestKit::DataTreeCopy mTree;
    TestKit::BoxRecorder mBoxes{1};
    ResourceManager* mManager = nullptr;
    std::string mRegistration;
};

} // namespace ZEL
