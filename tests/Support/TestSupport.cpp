#include "Support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace ZEL::TestKit {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zel-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    mPath = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

TempDir::~TempDir() {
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

DataTreeCopy::DataTreeCopy() : mDir(), mCwd(CopyData(mDir)) {}

BoxRecorder::BoxRecorder(int answer) : mAnswer(answer) {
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

std::filesystem::path SourceDir() {
    return ZEL_SOURCE_DIR;
}

std::filesystem::path BinaryDir() {
    return ZEL_BINARY_DIR;
}

} // namespace ZEL::TestKit
