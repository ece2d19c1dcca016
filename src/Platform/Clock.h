#pragma once
// A monotonic high-resolution counter, and a seam through which tests drive time.
#include <cstdint>
#include <functional>

namespace ZEL::Platform {

uint64_t PerformanceCounter();
// Counts per second of PerformanceCounter.
uint64_t PerformanceFrequency();

// Replaces the counter with a fake one of the given frequency; an empty counter restores the real one.
void SetFakeClock(std::function<uint64_t()> counter, uint64_t frequency);

// Whole seconds of calendar time, as the C library's time() gives them, or the fake calendar's.
int64_t CalendarSeconds();
// Replaces the calendar with a fake one; an empty one restores the real calendar.
void SetFakeCalendar(std::function<int64_t()> seconds);

// Suspends the thread for about the given time.
void SleepSeconds(double seconds);

} // namespace ZEL::Platform
