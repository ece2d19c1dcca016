#include "Platform/AtomicFile.h"

#include "Platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace ZEL::Platform {
namespace {

bool WriteAll(int fd, std::string_view content) {
    const char* at = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t written = write(fd, at, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

bool WriteFileAtomically(std::string_view path, std::string_view content, int* error) {
    int ignored = 0;
    int& failure = error ? *error : ignored;
    failure = 0;
    const std::string target = NativePath(path);
    // Beside the target, so the rename stays within one file system and is atomic.
    const std::string temporary = target + ".tmp";
    // A stale temporary from an earlier failed run, or a link planted under its name, is replaced,
    // never written through.
    unlink(temporary.c_str());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = errno;
        return false;
    }
    // Without the flush a crash soon after the rename can leave an empty file in its place.
    bool ok = WriteAll(fd, content) && fsync(fd) == 0;
    if (!ok)
        failure = errno;
    if (close(fd) != 0 && ok) {
        failure = errno;
        ok = false;
    }
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
        failure = errno;
        ok = false;
    }
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    // The rename itself lasts once the folder's entry is on the disk; failing that is not
    // worth undoing a write that already happened.
    int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

} // namespace ZEL::Platform
