/*
 * Splits paths into their parts and wraps the platform's file queries for resource code. Parse
 * fills the fields that the time query and the folder listing then use.
 */
#include "Engine/Core/FilePath.h"

#include "Platform/Boxes.h"
#include "Platform/Files.h"

#include <algorithm>

namespace ZEL {

void FilePath::Parse(const char* path) {
    if (path)
        mFullPath = path;
    if (mFullPath.empty())
        return;
    std::replace(mFullPath.begin(), mFullPath.end(), '/', '\\');
    size_t b = mFullPath.rfind('\\');
    size_t c = b == std::string::npos ? 0 : b + 1;
    // The directory keeps its trailing separator: "data/img/hero.png" gives "data\img\", ".png"
    // and "hero".
    mDirectory = mFullPath.substr(0, c);
    size_t d = mFullPath.rfind('.');
    if (d == std::string::npos) {
        mFileName = mFullPath.substr(c);
        return;
    }
    mExtension = mFullPath.substr(d);
    mFileName = d >= c ? mFullPath.substr(c, d - c) : mFullPath.substr(c);
}

uint64_t FilePath::LastAccessTime() const {
    if (mFullPath.empty())
        return 0;
    uint64_t time = 0;
    int error = 0;
    // A file that cannot be opened counts as time 0, but one that opens and cannot be read shows a
    // box and ends the process.
    switch (Platform::LastWriteTime(mFullPath, time, error)) {
    case Platform::FileTimeResult::Ok: return time;
    case Platform::FileTimeResult::CannotOpen: return 0;
    case Platform::FileTimeResult::CannotRead: break;
    }
    std::string text = "FilePath::LastAccessTime failed with error " + std::to_string(error) + ": " +
                       Platform::SystemErrorText(error);
    Platform::ShowMessageBox(text, "Error", Platform::BoxButtons::Ok);
    Platform::ExitProcess(error);
}

void ListFolder(const std::string& folder, std::vector<std::string>& out) {
    // Names are joined on directly, so the folder must already end in a separator.
    for (const auto& entry : Platform::ListFolderEntries(folder))
        out.push_back(folder + entry.name + (entry.isFolder ? "/" : ""));
}

int GetFilesInFolder(const FilePath& path, std::vector<std::string>& out) {
    // Entries already in the list are kept and left out of the count.
    size_t before = out.size();
    ListFolder(path.mDirectory, out);
    return static_cast<int>(out.size() - before);
}

bool FileExists(const std::string& path) {
    return Platform::PathExists(path);
}

} // namespace ZEL
