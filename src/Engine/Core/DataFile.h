#pragma once
// The one way the program reads and writes its data files. A file that cannot be used (missing,
// not a regular file, too large, unreadable, not valid JSON, nested too deep) gives nothing and
// one line on standard output: "<file>: <reason>; <consequence>", the consequence being the
// caller's words for what happens instead. Nothing here throws, blocks on a FIFO or reads past
// a limit.
#include "Engine/Core/Base.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ZEL {

// No file the game ships comes near these; they keep a damaged file from taking the memory,
// the time or the stack the program needs.
// The largest JSON or text data file that is read (scenes, lists, shaders, atlases, fonts).
inline constexpr size_t kMaxDataFileBytes = size_t(16) << 20;
// The largest picture file that is read (sounds: Platform::Audio::kMaxSoundFileBytes).
inline constexpr size_t kMaxMediaFileBytes = size_t(64) << 20;
// The deepest nesting of arrays and objects in a JSON file; checked before the file is parsed.
inline constexpr int kMaxJsonDepth = 256;
// The most generations of "Children" below a space that are read or written: each costs the
// JSON two levels, so a tree this deep still reads back within kMaxJsonDepth.
inline constexpr int kMaxObjectDepth = 64;
// The largest picture that is decoded, by side and in all.
inline constexpr int kMaxImageSide = 8192;
inline constexpr size_t kMaxImagePixels = size_t(8192) * 4096;

// Whether a missing file is told (most readers) or left to the caller (a file that is optional).
enum class IfMissing { Report, Silent };

// The file's bytes, when it is a regular file of at most `limit` bytes that could be read whole.
std::optional<std::string> ReadDataFile(std::string_view path, std::string_view consequence,
                                        IfMissing missing = IfMissing::Report, size_t limit = kMaxDataFileBytes);

// Parses JSON text nested no deeper than kMaxJsonDepth; nothing, and the reason in `why` when it
// is given, when it is not valid JSON or nests deeper. Prints nothing.
std::optional<json> ParseJson(std::string_view text, std::string* why = nullptr);

// ReadDataFile, then ParseJson; a parse failure is told as "<file>: not valid JSON (...)".
std::optional<json> ReadJsonFile(std::string_view path, std::string_view consequence,
                                 IfMissing missing = IfMissing::Report);

// True when the arrays and objects of the text (strings skipped) nest no deeper than `limit`;
// one pass, no recursion.
bool JsonNestsWithin(std::string_view text, int limit = kMaxJsonDepth);

// Writes the file whole or not at all (a temporary beside it renamed over it); false, told with
// the file and the reason, when that failed: the old file is then whole. With IfMissing::Silent
// a target folder that does not exist is not told.
bool WriteDataFile(std::string_view path, std::string_view content, std::string_view consequence,
                   IfMissing missingFolder = IfMissing::Report);

// The value as the data files hold it (indent -1 for the compact form), through WriteDataFile.
bool WriteJsonFile(std::string_view path, const json& value, int indent, std::string_view consequence,
                   IfMissing missingFolder = IfMissing::Report);

// The value's text as the data files hold it; a string that is not UTF-8 is mended, not thrown on.
std::string JsonText(const json& value, int indent);

// True when a path named inside a data file stays inside ./data/: relative, its first folder
// (after "." parts) "data", and no ".." part. Either separator counts.
bool LiesInDataTree(std::string_view path);

// True when a name given relative to its own file's folder (an atlas's page picture) stays
// below that folder: not empty, not absolute, and no ".." part.
bool StaysInItsFolder(std::string_view name);

} // namespace ZEL
