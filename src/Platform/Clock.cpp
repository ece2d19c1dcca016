/*
 * Supplies a nanosecond counter and calendar seconds, either of which a test can replace with a
 * function kept in this file's globals.
 */
#include "Platform/Clock.h"

#include <ctime>
#include <thread>

namespace ZEL::Platform {
namespace {

std::function<uint64_t()> gFakeCounter;
uint64_t gFakeFrequency = 1;
std::function<int64_t()> gFakeCalendar;

} // namespace

uint64_t PerformanceCounter() {
    if (gFakeCounter)
        return gFakeCounter();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // 2 s and 5 ns give 2000000005, which is why the real frequency is one billion.
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

uint64_t PerformanceFrequency() {
    return gFakeCounter ? gFakeFrequency : 1000000000ull;
}

void SetFakeClock(std::function<uint64_t()> counter, uint64_t frequency) {
    gFakeCounter = std::move(counter);
    // A frequency of 0 becomes 1, so callers can divide by it.
    gFakeFrequency = frequency ? frequency : 1;
}

int64_t CalendarSeconds() {
    if (gFakeCalendar)
        return gFakeCalendar();
    return static_cast<int64_t>(std::time(nullptr));
}

void SetFakeCalendar(std::function<int64_t()> seconds) {
    gFakeCalendar = std::move(seconds);
}

void SleepSeconds(double seconds) {
    // Zero and negative waits return at once.
    if (seconds <= 0.0)
        return;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

} // namespace ZEL::Platform
