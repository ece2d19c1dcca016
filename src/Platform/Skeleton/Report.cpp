/*
 * Passes problem lines to one process-wide sink, or to standard output while that sink is empty.
 */
#include "Platform/Skeleton/Report.h"

#include <cstdio>

namespace ZEL::Platform::Skeleton {
namespace {

ProblemSink gSink;

} // namespace

void ReportProblem(const std::string& line) {
    if (gSink) {
        gSink(line);
        return;
    }
    std::fprintf(stdout, "%s\n", line.c_str());
    // Flushed so the line does not linger in the buffer.
    std::fflush(stdout);
}

void SetProblemSink(ProblemSink sink) {
    gSink = std::move(sink);
}

} // namespace ZEL::Platform::Skeleton
