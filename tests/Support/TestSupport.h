#pragma once
// Helpers shared by the test programs: temporary folders, copies of the data tree, recorded boxes.
#include "Platform/Boxes.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ZEL::TestKit {

// A fresh folder under the system's temporary folder, removed with its content at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    // Writes a file below the folder, making its folders; returns its full path.
    std::filesystem::path Write(const std::string& relative, const std::string& content) const;

private:
    std::filesystem::path mPath;
};

// Makes the given folder the current directory until the end of the scope.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::filesystem::path& dir);
    ~ScopedCwd();

private:
    std::filesystem::path mPrevious;
};

// A temporary folder holding a copy of the repository's data tree as "data", made the current
// directory, so the program's "./data/..." paths read and write the copy.
class DataTreeCopy {
public:
    DataTreeCopy();
    const std::filesystem::path& Root() const { return mDir.Path(); }

private:
    TempDir mDir;
    ScopedCwd mCwd;
};

// Answers every box with a fixed button and keeps what was asked.
class BoxRecorder {
public:
    explicit BoxRecorder(int answer);
    ~BoxRecorder();

    std::vector<Platform::BoxRequest> mBoxes;
    int mAnswer;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// What the call printed on standard output.
std::string Printed(const std::function<void()>& call);

int CountLines(const std::string& text);

// Sets the environment every test expects (dummy audio, software GL) and runs the tests.
int RunTests(int argc, char** argv);

// The repository's own folders.
std::filesystem::path SourceDir();
std::filesystem::path BinaryDir();

} // namespace ZEL::TestKit

namespace ZEL::TestKit {

// A hidden window of the given size with a current OpenGL 3.3 core context, for tests that draw.
// Available() is false when no display or no such context can be had (the test then skips).
class GLWindow {
public:
    explicit GLWindow(int width = 320, int height = 240);
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    bool Available() const { return mAvailable; }
    // RGBA of one pixel of the bound read framebuffer, origin bottom-left.
    unsigned ReadPixel(int x, int y) const;

private:
    bool mAvailable = false;
};

// The window's back buffer, width by height RGBA bytes, bottom row first.
std::vector<unsigned char> ReadWindowPixels(int width, int height);

} // namespace ZEL::TestKit

#define ZEL_REQUIRE_GL(window)                                                                    \
    if (!(window).Available())                                                                    \
    GTEST_SKIP() << "no OpenGL 3.3 context here"
