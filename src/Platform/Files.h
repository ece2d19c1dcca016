#pragma once
// Paths, file times, existence tests and folder listings. Every path may use '/' or '\'
// as separator; it is opened with '/'.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZEL::Platform {

// The path with every '\' turned into '/'.
std::string NativePath(std::string_view path);

// True when the path names an existing file or folder.
bool PathExists(std::string_view path);

// What ReadRegularFile found.
enum class ReadResult { Ok, Missing, NotAFile, TooLarge, Failed };

struct FileContent {
    ReadResult result = ReadResult::Failed;
    std::string bytes;
    // Why nothing was read ("No such file or directory", "a folder, not a file", ...).
    std::string reason;
};

// Reads a regular file whole. A folder, FIFO, device or socket is refused without waiting on
// it, and so is a file of more than `limit` bytes (one that grows past it while read included).
FileContent ReadRegularFile(std::string_view path, size_t limit);

// The device and inode of a folder (a link is followed); false when it cannot be told.
bool FolderIdentity(std::string_view path, uint64_t& device, uint64_t& inode);

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};

// The entries of a folder, hidden ones (a leading '.') left out, sorted by name without
// regard to letter case; empty when the folder cannot be read.
std::vector<FolderEntry> ListFolderEntries(std::string_view folder);

enum class FileTimeResult { Ok, CannotOpen, CannotRead };

// The last-write time as 100-nanosecond intervals since 1601-01-01 (UTC).
FileTimeResult LastWriteTime(std::string_view path, uint64_t& time, int& error);

// The system's text for an error number.
std::string SystemErrorText(int error);

// Ends the process at once with the code, without the normal clean-up.
[[noreturn]] void ExitProcess(int code);

} // namespace ZEL::Platform
