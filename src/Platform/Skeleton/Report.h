#pragma once
// Where the skeletal runtime reports bad data files that no caller is asked to report:
// a broken atlas. One line per problem, without a line end.
#include <cstddef>
#include <functional>
#include <string>

namespace ZEL::Platform::Skeleton {

// The largest atlas or skeleton file the runtime reads by path; no skeleton comes near it.
constexpr size_t kMaxSkeletonFileBytes = size_t(16) << 20;

using ProblemSink = std::function<void(const std::string& line)>;

// Sends the line to the sink; the default sink writes it to standard output with a line end.
void ReportProblem(const std::string& line);

// Replaces the sink (tests collect the lines); an empty sink brings the default back.
void SetProblemSink(ProblemSink sink);

} // namespace ZEL::Platform::Skeleton
