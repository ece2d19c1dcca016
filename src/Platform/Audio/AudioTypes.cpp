/*
 * Holds the mixer's process-wide state: the diagnostic sink, the lock of the public calls and the
 * table from system numbers to systems. A handle stores only a number, which FindSystem turns back
 * into a pointer under ApiMutex, so a system that has unregistered is simply not found.
 */
#include "Platform/Audio/AudioTypes.h"

#include "Platform/Audio/Internal.h"

#include <cstdio>
#include <unordered_map>

namespace ZEL::Platform::Audio {
namespace {

DiagnosticSink& Sink() {
    // Allocated once and never deleted, like the registry and the mutex below, so calls during
    // static destruction still find it.
    static auto* sink = new DiagnosticSink();
    return *sink;
}

struct Registry {
    // Borrowed pointers; erasing an entry does not delete the system.
    std::unordered_map<uint32_t, System*> systems;
    uint32_t next = 1;
};

Registry& TheRegistry() {
    static auto* registry = new Registry();
    return *registry;
}

} // namespace

const char* ResultText(Result result) {
    switch (result) {
    case Result::OK: return "no error";
    case Result::ERR_INVALID_PARAM: return "invalid parameter";
    case Result::ERR_INVALID_HANDLE: return "invalid handle";
    case Result::ERR_INVALID_POSITION: return "position past the end";
    case Result::ERR_UNINITIALIZED: return "system not initialised";
    case Result::ERR_INITIALIZED: return "system already initialised";
    case Result::ERR_FILE_NOTFOUND: return "file not found";
    case Result::ERR_FORMAT: return "unsupported sound format";
    case Result::ERR_UNSUPPORTED: return "not supported by this output";
    }
    return "unknown result";
}

void SetDiagnosticSink(DiagnosticSink sink) {
    // The mutex is not recursive, so a sink that called this from inside a mixer call would block
    // on itself.
    std::lock_guard lock(ApiMutex());
    Sink() = std::move(sink);
}

void Diagnose(const std::string& line) {
    // An empty std::function tests false, and calling it would throw.
    if (Sink()) {
        Sink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

std::mutex& ApiMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

uint32_t RegisterSystem(System* system) {
    Registry& registry = TheRegistry();
    // Counting from 1 leaves 0, a handle's default number, without a system.
    uint32_t id = registry.next++;
    registry.systems[id] = system;
    return id;
}

void UnregisterSystem(uint32_t id) {
    TheRegistry().systems.erase(id);
}

System* FindSystem(uint32_t id) {
    auto& systems = TheRegistry().systems;
    auto found = systems.find(id);
    return found == systems.end() ? nullptr : found->second;
}

} // namespace ZEL::Platform::Audio
