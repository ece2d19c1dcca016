#pragma once
// Replacing a file so that readers, and the file after a crash, see the old content or the new
// one, never a part of either.
#include <string_view>

namespace ZEL::Platform {

// Writes the content to a temporary file beside the target, flushes it to the disk and renames
// it over the target. False when any step fails (no folder, no right to write, a full disk):
// the target is then as it was and the temporary file is gone. The system's error number of
// the step that failed goes to `error` when it is given (ENOENT: the folder does not exist).
bool WriteFileAtomically(std::string_view path, std::string_view content, int* error = nullptr);

} // namespace ZEL::Platform
