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
    if (path.empty())
        return false;
    struct stat st {};
    return stat(NativePath(path).c_str(), &st) == 0;
}

std::vector<FolderEntry> ListFolderEntries(std::string_view folder) {
    std::vector<FolderEntry> entries;
    const std::string native = folder.empty() ? std::string(".") : NativePath(folder);
    DIR* dir = opendir(native.c_str());
    if (!dir)
        return entries;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        std::string full = native;
        if (full.back() != '/')
            full += '/';
        full += e->d_name;
        struct stat st {};
        bool isFolder = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        entries.push_back({e->d_name, isFolder});
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        int c = strcasecmp(a.name.c_str(), b.name.c_str());
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return entries;
}

FileTimeResult LastWriteTime(std::string_view path, uint64_t& time, int& error) {
    time = 0;
    error = 0;
    int fd = open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FileTimeResult::CannotOpen;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        error = errno;
        close(fd);
        return FileTimeResult::CannotRead;
    }
    close(fd);
    // 100-nanosecond intervals since 1601, the count the data tools expect.
    constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ull;
    time = (static_cast<uint64_t>(st.st_mtim.tv_sec) + kSecondsFrom1601To1970) * 10000000ull +
           static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100ull;
    return FileTimeResult::Ok;
}

std::string SystemErrorText(int error) {
    return std::strerror(error);
}

void ExitProcess(int code) {
    std::_Exit(code);
}

} // namespace ZEL::Platform
