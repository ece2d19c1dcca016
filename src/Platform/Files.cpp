/*
 * Wraps POSIX file calls so that callers may write paths with either separator and get plain
 * results instead of errno. Paths go through NativePath before they reach the system.
 * ReadRegularFile checks a path before opening it and the opened descriptor again afterwards, then
 * reads under a size limit; its refusals are built by Refused, which leaves the bytes empty. The
 * functions share no state.
 */
#include "Platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZEL::Platform {

std::string NativePath(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool PathExists(std::string_view path) {
    // An empty path names nothing here, while ListFolderEntries takes it as the current folder.
    if (path.empty())
        return false;
    struct stat st {};
    return stat(NativePath(path).c_str(), &st) == 0;
}

namespace {

const char* NotAFileReason(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder, not a file";
    if (S_ISFIFO(mode))
        return "a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device, not a file";
    if (S_ISSOCK(mode))
        return "a socket, not a file";
    return "not a regular file";
}

FileContent Refused(ReadResult result, std::string reason) {
    FileContent out;
    out.result = result;
    out.reason = std::move(reason);
    return out;
}

// The size is left out when the file grew past the limit while it was read.
std::string TooLargeReason(size_t limit, unsigned long long size = 0) {
    // With a limit of 100, a size of 150 gives "150 bytes, more than the 100 bytes a data file may
    // hold"; size 0 starts the text at "more".
    std::string reason = size ? std::to_string(size) + " bytes, more" : std::string("more");
    return reason + " than the " + std::to_string(limit) + " bytes a data file may hold";
}

} // namespace

FileContent ReadRegularFile(std::string_view path, size_t limit) {
    if (path.empty())
        return Refused(ReadResult::Missing, "no file named");
    const std::string native = NativePath(path);
    // Told apart before anything is opened: opening a device can do things of its own.
    struct stat st {};
    if (stat(native.c_str(), &st) != 0) {
        // Saved at once, because later library calls may change errno.
        const int error = errno;
        // ENOTDIR also counts as missing: in "a.txt/b", where a.txt is a file, b cannot exist.
        return Refused(error == ENOENT || error == ENOTDIR ? ReadResult::Missing : ReadResult::Failed,
                       std::strerror(error));
    }
    if (!S_ISREG(st.st_mode))
        return Refused(ReadResult::NotAFile, NotAFileReason(st.st_mode));
    // Non-blocking, so a FIFO put in the file's place since the test is not waited on either.
    int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Refused(ReadResult::Failed, std::strerror(errno));
    FileContent out;
    // Asks about the descriptor, not the path, so a file swapped after the first stat is judged by
    // what was really opened.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out = Refused(ReadResult::NotAFile, NotAFileReason(st.st_mode));
    } else if (static_cast<unsigned long long>(st.st_size) > limit) {
        out = Refused(ReadResult::TooLarge, TooLargeReason(limit, static_cast<unsigned long long>(st.st_size)));
    } else {
        out.result = ReadResult::Ok;
        // Only a hint that saves reallocations; the loop reads to the end of the file whatever
        // size was reported.
        out.bytes.reserve(static_cast<size_t>(st.st_size));
        char buffer[1 << 16];
        for (;;) {
            ssize_t got = read(fd, buffer, sizeof buffer);
            // A signal interrupted the read before any data came, so it is simply tried again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                // Replacing the whole result also drops the bytes gathered so far, so a failure
                // never carries partial content.
                out = Refused(ReadResult::Failed, std::strerror(errno));
                break;
            }
            if (got == 0)
                break;
            // A file that grows while it is read is held to the same limit.
            if (out.bytes.size() + static_cast<size_t>(got) > limit) {
                out = Refused(ReadResult::TooLarge, TooLargeReason(limit));
                break;
            }
            out.bytes.append(buffer, static_cast<size_t>(got));
        }
    }
    // The refusals after the open also arrive here, so the descriptor is closed once on each path.
    close(fd);
    return out;
}

bool FolderIdentity(std::string_view path, uint64_t& device, uint64_t& inode) {
    struct stat st {};
    // Both outputs stay untouched when this fails.
    if (path.empty() || stat(NativePath(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    device = static_cast<uint64_t>(st.st_dev);
    inode = static_cast<uint64_t>(st.st_ino);
    return true;
}

std::vector<FolderEntry> ListFolderEntries(std::string_view folder) {
    std::vector<FolderEntry> entries;
    const std::string native = folder.empty() ? std::string(".") : NativePath(folder);
    DIR* dir = opendir(native.c_str());
    if (!dir)
        return entries;
    while (dirent* e = readdir(dir)) {
        // This also drops "." and "..", which readdir reports.
        if (e->d_name[0] == '.')
            continue;
        std::string full = native;
        if (full.back() != '/')
            full += '/';
        full += e->d_name;
        struct stat st {};
        // stat follows links, so a link to a folder counts as a folder; an entry that cannot be
        // examined is still listed, as a non-folder.
        bool isFolder = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        entries.push_back({e->d_name, isFolder});
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        int c = strcasecmp(a.name.c_str(), b.name.c_str());
        // Names that differ only in case fall back to byte order, so the listing does not depend
        // on readdir's order: "README" comes before "Readme".
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return entries;
}

FileTimeResult LastWriteTime(std::string_view path, uint64_t& time, int& error) {
    time = 0;
    error = 0;
    // Non-blocking: a FIFO among the data files would otherwise hold the start-up until a
    // writer came.
    int fd = open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return FileTimeResult::CannotOpen;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        // Taken before close, which may set errno itself.
        error = errno;
        close(fd);
        return FileTimeResult::CannotRead;
    }
    close(fd);
    // 100-nanosecond intervals since 1601, the count the data tools expect.
    constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ull;
    // The Unix epoch gives 116444736000000000. Nanoseconds are cut to whole 100 ns units, so 250
    // ns adds 2.
    time = (static_cast<uint64_t>(st.st_mtim.tv_sec) + kSecondsFrom1601To1970) * 10000000ull +
           static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100ull;
    return FileTimeResult::Ok;
}

std::string SystemErrorText(int error) {
    return std::strerror(error);
}

void ExitProcess(int code) {
    // Skips atexit handlers and static destructors; buffered output may be lost, so flush first
    // what must be seen.
    std::_Exit(code);
}

} // namespace ZEL::Platform
