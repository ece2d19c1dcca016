/*
 * Formats trace lines and failure reports and passes them on to standard output, the debugger or a
 * message box. The variadic entry points hand their arguments to FormatV; a failed check then goes
 * through RelativeFileName and BoxText into a box whose answer decides whether the program ends,
 * breaks or goes on. OpenGL errors go to the debugger output alone and never stop the program.
 */
#include "Engine/Core/Diagnostics.h"

#include "Platform/Boxes.h"
#include "Platform/Messages.h"
#include "Platform/NativeWindow.h"
#include "Platform/Process.h"

#include <GL/glew.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace ZEL {
namespace {

// Formats in two passes, the first only measuring. A va_list can be walked once, so the measuring
// pass takes a copy; without it the second pass would read spent arguments.
std::string FormatV(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Negative means a formatting error and zero an empty result; both give an empty string.
    if (length <= 0)
        return {};
    std::string text(static_cast<size_t>(length), '\0');
    // The size counts the terminating null, which lands on the one the string already keeps past
    // its end.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

std::string CurrentDirectory() {
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

// Shows a diagnostic box and carries out the user's answer.
void ShowDiagnosticBox(const char* caption, const char* file, int line, const std::string& message) {
    std::string text = BoxText(RelativeFileName(CurrentDirectory(), file ? file : ""), line, message);
    int answer = Platform::ShowMessageBox(text, caption, Platform::BoxButtons::AbortRetryIgnore,
                                          Platform::BoxIcon::Error);
    // Any answer other than Abort and Retry falls through, and the caller carries on.
    if (answer == Platform::IDABORT)
        std::exit(1);
    if (answer == Platform::IDRETRY)
        Platform::DebugBreak();
}

} // namespace

void DebugPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    // Standard error already stands in for the debugger; copy there only when one listens.
    static const bool debugger = Platform::DebuggerAttached();
    // The answer is kept from the first trace, so a debugger attached later gets no copy.
    if (debugger)
        Platform::DebuggerOutput(text);
}

bool DebugAssert(bool condition, const char* file, int line, const char* format, ...) {
    if (condition)
        return false;
    va_list args;
    va_start(args, format);
    std::string message = FormatV(format, args);
    va_end(args);
    ShowDiagnosticBox("ASSERT FAILED!", file, line, message);
    return true;
}

bool DebugError(bool condition, const char* file, int line, const char* format, ...) {
    if (!condition)
        return false;
    va_list args;
    va_start(args, format);
    std::string message = FormatV(format, args);
    va_end(args);
    ShowDiagnosticBox("ERROR!", file, line, message);
    return true;
}

const char* GLErrorName(unsigned code) {
    switch (code) {
    case 0x500: return "INVALID_ENUM";
    case 0x501: return "INVALID_VALUE";
    case 0x502: return "INVALID_OPERATION";
    case 0x505: return "OUT_OF_MEMORY";
    case 0x506: return "INVALID_FRAMEBUFFER_OPERATION";
    default: return "";
    }
}

void CheckGLError(const char* file, int line) {
    if (!Platform::HasGLContext())
        return;
    // A lost context answers every call with an error; the count keeps this from spinning.
    for (int i = 0; i < 64; ++i) {
        // Each call takes one error off, so the loop runs until none is left.
        GLenum code = glGetError();
        if (code == GL_NO_ERROR)
            return;
        Platform::DebuggerOutput(std::string("GL_") + GLErrorName(code) + " - " + (file ? file : "") + ":" +
                                 std::to_string(line) + "\n");
    }
}

std::string RelativeFileName(const std::string& currentDirectory, const std::string& file) {
    size_t length = std::min(currentDirectory.size(), file.size());
    size_t cut = 0;
    while (cut < length &&
           static_cast<char>(std::tolower(static_cast<unsigned char>(currentDirectory[cut]))) == file[cut])
        ++cut;
    // With directory "/work/zel" and file "/work/zel/src/a.cpp" the loop stops at 9, which leaves
    // "/src/a.cpp".
    return file.substr(cut);
}

std::string BoxText(const std::string& relativeFile, int line, const std::string& message) {
    return "FILE:\t" + relativeFile + "\nLINE:\t" + std::to_string(line) + "\nMESSAGE:\n\n\"" + message + "\"";
}

} // namespace ZEL
