#pragma once
// Trace lines, assertion and error boxes, and the OpenGL error check used by every subsystem.
#include <string>

namespace ZEL {

// printf-style trace to standard output and to the debugger; no line end is added.
void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Shows the "ASSERT FAILED!" box when the condition is false; true when it failed and the
// user chose to go on. Abort ends the program with exit code 1.
bool DebugAssert(bool condition, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Shows the "ERROR!" box when the condition is true; returns the condition.
bool DebugError(bool condition, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Reports every queued OpenGL error, one debugger line each.
void CheckGLError(const char* file, int line);

// The name of an OpenGL error code as CheckGLError prints it; empty for unknown codes.
const char* GLErrorName(unsigned code);

// The file name with the leading part that equals the lower-cased directory cut off.
std::string RelativeFileName(const std::string& currentDirectory, const std::string& file);

// The text of a box: file, line and message in the engine's box template.
std::string BoxText(const std::string& relativeFile, int line, const std::string& message);

} // namespace ZEL

#define ZEL_ASSERT(condition, ...) ::ZEL::DebugAssert((condition), __FILE__, __LINE__, __VA_ARGS__)
#define ZEL_ERROR(condition, ...) ::ZEL::DebugError((condition), __FILE__, __LINE__, __VA_ARGS__)
#define ZEL_CHECK_GL() ::ZEL::CheckGLError(__FILE__, __LINE__)
