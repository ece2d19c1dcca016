/*
 * Reads and writes data files as raw text or JSON and turns each failure into an empty result or
 * false, with a printed line of path, reason and consequence. ReadJsonFile runs ReadDataFile and
 * then ParseJson; WriteJsonFile runs JsonText and then WriteDataFile. IfMissing::Silent mutes only
 * the missing file or folder, not other failures. The two path checks at the end judge the text of
 * a path and never touch the disk.
 */
#include "Engine/Core/DataFile.h"

#include "Engine/Core/Diagnostics.h"
#include "Platform/AtomicFile.h"
#include "Platform/Files.h"

#include <cerrno>
#include <cstring>

namespace ZEL {
namespace {

void Report(std::string_view path, const std::string& reason, std::string_view consequence) {
    // A string_view need not end in a null character, so each one is printed with its length.
    if (consequence.empty())
        DebugPrint("%.*s: %s\n", static_cast<int>(path.size()), path.data(), reason.c_str());
    else
        DebugPrint("%.*s: %s; %.*s\n", static_cast<int>(path.size()), path.data(), reason.c_str(),
                   static_cast<int>(consequence.size()), consequence.data());
}

bool OnlyBlanks(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The parser's own words without the library's "[json.exception.parse_error.101] " tag.
std::string ParserWords(const char* what) {
    std::string words = what ? what : "";
    if (!words.empty() && words.front() == '[') {
        const size_t end = words.find("] ");
        if (end != std::string::npos)
            words.erase(0, end + 2);
    }
    return words;
}

std::string DepthReason() {
    return "its arrays and objects nest deeper than the " + std::to_string(kMaxJsonDepth) + " levels a data file may have";
}

// The path's parts between separators, "." parts left out.
template <class Visit>
bool EveryPart(std::string_view path, Visit visit) {
    // Empty parts are skipped as well: "a//./b/" visits "a" and "b". The walk stops at the first
    // part that visit refuses.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != "." && !visit(part))
            return false;
        start = end + 1;
    }
    return true;
}

bool Absolute(std::string_view path) {
    return !path.empty() && (path.front() == '/' || path.front() == '\\');
}

} // namespace

std::optional<std::string> ReadDataFile(std::string_view path, std::string_view consequence, IfMissing missing,
                                        size_t limit) {
    Platform::FileContent file = Platform::ReadRegularFile(path, limit);
    switch (file.result) {
    case Platform::ReadResult::Ok:
        return std::move(file.bytes);
    // Reported even under IfMissing::Silent, because the file is there and its content is being
    // passed over.
    case Platform::ReadResult::TooLarge:
        Report(path, "is not read (" + file.reason + ")", consequence);
        return std::nullopt;
    case Platform::ReadResult::Missing:
        // Silence covers absence alone; something that is not a file, or a failed read, still gets
        // its line below.
        if (missing == IfMissing::Silent)
            return std::nullopt;
        break;
    case Platform::ReadResult::NotAFile:
    case Platform::ReadResult::Failed:
        break;
    }
    Report(path, "cannot be opened (" + file.reason + ")", consequence);
    return std::nullopt;
}

// A flat scan without recursion, so its own stack use does not grow with the text. With a limit of
// 2, "[[1]]" passes and "[[[1]]]" fails at the third bracket. It does not check that brackets
// match; a surplus closing one takes the depth below zero, and the parser rejects the text at that
// point.
bool JsonNestsWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        // Brackets inside a string are plain text, and an escaped quote does not end the string.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > limit)
                return false;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

std::optional<json> ParseJson(std::string_view text, std::string* why) {
    std::string ignored;
    std::string& reason = why ? *why : ignored;
    // Cleared first, so that after a success the caller's string is empty whatever it held before.
    reason.clear();
    if (OnlyBlanks(text)) {
        reason = "empty";
        return std::nullopt;
    }
    // Parsing, copying, comparing and writing a value may each take stack in proportion to its
    // depth: a text nested deeper than the limit never gets that far.
    if (!JsonNestsWithin(text)) {
        reason = DepthReason();
        return std::nullopt;
    }
    try {
        // A text of just "null" succeeds and gives a JSON null, which is not the same as the empty
        // optional of a failure.
        return json::parse(text.begin(), text.end());
    } catch (const json::exception& error) {
        reason = ParserWords(error.what());
    }
    return std::nullopt;
}

std::optional<json> ReadJsonFile(std::string_view path, std::string_view consequence, IfMissing missing) {
    std::optional<std::string> text = ReadDataFile(path, consequence, missing);
    // ReadDataFile has already reported this where a report was wanted.
    if (!text)
        return std::nullopt;
    std::string why;
    std::optional<json> value = ParseJson(*text, &why);
    // Scanned again only to choose the wording, as a text nested too deep may still be valid JSON.
    if (!value)
        Report(path, (JsonNestsWithin(*text) ? "not valid JSON (" : "not read as JSON (") + why + ")", consequence);
    return value;
}

bool WriteDataFile(std::string_view path, std::string_view content, std::string_view consequence,
                   IfMissing missingFolder) {
    int error = 0;
    if (Platform::WriteFileAtomically(path, content, &error))
        return true;
    // ENOENT alone does not prove that the folder is missing, so the folder is looked up: for
    // "saves/a.json" that is "saves". If it exists, the failure has another cause and is reported.
    if (error == ENOENT && missingFolder == IfMissing::Silent) {
        const std::string native = Platform::NativePath(path);
        const size_t slash = native.rfind('/');
        if (slash != std::string::npos && slash > 0 && !Platform::PathExists(native.substr(0, slash)))
            return false;
    }
    Report(path, std::string("cannot be written (") + (error ? std::strerror(error) : "unknown failure") + ")",
           consequence);
    return false;
}

std::string JsonText(const json& value, int indent) {
    // With the replace handler, bytes that are not valid UTF-8 become the replacement character;
    // the default handler would throw and nothing would be written. Other non-ASCII text is kept
    // unescaped.
    return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

bool WriteJsonFile(std::string_view path, const json& value, int indent, std::string_view consequence,
                   IfMissing missingFolder) {
    return WriteDataFile(path, JsonText(value, indent), consequence, missingFolder);
}

// The first real part must be exactly "data", and ".." is refused anywhere, so "./data/a.json"
// passes while "Data/a.json" and "data/x/../a.json" do not.
bool LiesInDataTree(std::string_view path) {
    if (path.empty() || Absolute(path))
        return false;
    bool first = true;
    bool inData = false;
    const bool parts = EveryPart(path, [&](std::string_view part) {
        if (part == "..")
            return false;
        if (first) {
            first = false;
            inData = part == "data";
            return inData;
        }
        return true;
    });
    // A path such as "./" has no part to refuse, so inData must be tested too.
    return parts && inData;
}

// "sub/a.json" passes; "sub/../a.json" is refused even though it would end up in the same folder.
bool StaysInItsFolder(std::string_view name) {
    if (name.empty() || Absolute(name))
        return false;
    return EveryPart(name, [](std::string_view part) { return part != ".."; });
}

} // namespace ZEL
