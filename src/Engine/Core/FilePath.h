#pragma once
// A path split into directory, extension and file name, with '\' as its separator, and the
// file-system helpers that the resource code uses.
#include <cstdint>
#include <string>
#include <vector>

namespace ZEL {

class FilePath {
public:
    FilePath() = default;
    explicit FilePath(const char* path) { Parse(path); }

    // Splits the path; null parses the stored full path again. A path without '.' keeps the
    // extension parsed before.
    void Parse(const char* path);
    // The last-write time in 100-ns intervals since 1601; 0 when the file cannot be opened.
    uint64_t LastAccessTime() const;

    std::string mDirectory;
    std::string mExtension;
    std::string mFileName;
    std::string mFullPath;
};

// Appends folder + name of every entry of the folder, with "/" after folders; hidden entries skipped.
void ListFolder(const std::string& folder, std::vector<std::string>& out);
// Lists the path's directory into out; returns the number of entries appended.
int GetFilesInFolder(const FilePath& path, std::vector<std::string>& out);
bool FileExists(const std::string& path);

} // namespace ZEL
