/*
 * Gives tests temporary folders, a scoped working directory, a private copy of the data tree,
 * recorded message boxes, captured output and a hidden-from-the-game OpenGL window. Most of it is
 * held by objects that undo their change in the destructor, so their scope decides how long it
 * lasts. The working directory and the box answerer belong to the whole process.
 */
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace ZEL::TestKit {

TempDir::TempDir() {
    // mkdtemp writes the unique name over the X characters, so the string has to be modifiable.
    std::string pattern = (std::filesystem::temp_directory_path() / "zel-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    mPath = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

TempDir::~TempDir() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(mPath, error);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& content) const {
    std::filesystem::path full = mPath / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out << content;
    return full;
}

// The old directory is stored before the body changes it.
ScopedCwd::ScopedCwd(const std::filesystem::path& dir) : mPrevious(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
}

ScopedCwd::~ScopedCwd() {
    std::error_code error;
    std::filesystem::current_path(mPrevious, error);
}

namespace {
const std::filesystem::path& CopyData(const TempDir& dir) {
    std::filesystem::copy(SourceDir() / "data", dir.Path() / "data", std::filesystem::copy_options::recursive);
    return dir.Path();
}
} // namespace

// CopyData fills mDir while mCwd is being initialized, so mDir must be declared before mCwd.
// Destruction then runs the other way: the directory is left before it is deleted.
DataTreeCopy::DataTreeCopy() : mDir(), mCwd(CopyData(mDir)) {}

BoxRecorder::BoxRecorder(int answer) : mAnswer(answer) {
    // The answerer holds this, so the recorder must stay at its address until the destructor
    // removes it.
    Platform::SetBoxAnswerer([this](const Platform::BoxRequest& request) {
        mBoxes.push_back(request);
        return mAnswer;
    });
}

BoxRecorder::~BoxRecorder() {
    Platform::SetBoxAnswerer(nullptr);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Captures cannot be nested: the call must not use Printed itself.
std::string Printed(const std::function<void()>& call) {
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

// Counts line ends, so a last line without one is left out: "a\nb" gives 1.
int CountLines(const std::string& text) {
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

std::filesystem::path SourceDir() {
    return ZEL_SOURCE_DIR;
}

std::filesystem::path BinaryDir() {
    return ZEL_BINARY_DIR;
}

} // namespace ZEL::TestKit

#include "Platform/NativeWindow.h"

#include <GL/glew.h>

namespace ZEL::TestKit {
namespace {
int64_t QuietProc(uint32_t message, uint64_t wparam, int64_t lparam) {
    return Platform::DefWindowProc(message, wparam, lparam);
}
} // namespace

GLWindow::GLWindow(int width, int height) {
    if (!Platform::RegisterWindowClass("ZEL Test", &QuietProc))
        return;
    if (!Platform::CreateMainWindow("Brambleway test", 0x00CF0000u, 10, 10, width, height))
        return;
    if (!Platform::CreateGLContext(3, 3, true))
        return;
    // Has to be set before glewInit so that it loads the entry points of a core context. glewInit
    // can leave a GL error behind there, which glGetError clears.
    glewExperimental = GL_TRUE;
    glewInit();
    glGetError();
    mAvailable = glGenFramebuffers != nullptr && glewIsSupported("GL_VERSION_3_3");
}

GLWindow::~GLWindow() {
    Platform::DestroyMainWindow();
}

// Packs the pixel as 0xRRGGBBAA, so opaque red is 0xFF0000FF. OpenGL counts y from the bottom row.
unsigned GLWindow::ReadPixel(int x, int y) const {
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return static_cast<unsigned>(rgba[0]) << 24 | static_cast<unsigned>(rgba[1]) << 16 |
           static_cast<unsigned>(rgba[2]) << 8 | rgba[3];
}

// Reads the back buffer, so it belongs after drawing and before the buffers are swapped. Rows come
// bottom first, four bytes per pixel.
std::vector<unsigned char> ReadWindowPixels(int width, int height) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

} // namespace ZEL::TestKit
