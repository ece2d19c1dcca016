#include "Platform/Process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace ZEL::Platform {

bool AcquireSingleInstance(const char* programName, std::string* problem) {
    if (problem)
        problem->clear();
    std::string dir;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        dir = runtime;
    else
        dir = "/tmp";
    std::string path = dir + "/" + programName + "-" + std::to_string(getuid()) + ".lock";
    // The descriptor stays open for the life of the process; the kernel drops the lock with it.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Better to run than to refuse every start; but a second copy is no longer kept out.
        if (problem)
            *problem = path + ": " + std::strerror(errno);
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK)
            return false;
        if (problem)
            *problem = path + ": " + std::strerror(error);
        return true;
    }
    return true;
}

void HideConsoleWindow() {}

void DebuggerOutput(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

bool DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0)
            return std::atoi(line.c_str() + 10) != 0;
    }
    return false;
}

void DebugBreak() {
    if (DebuggerAttached())
        std::raise(SIGTRAP);
}

} // namespace ZEL::Platform
