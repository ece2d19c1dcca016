#pragma once
// The user settings file "./data/jsons/UserInfo.json": read key by key by each system at start-up,
// written whole once at exit.
#include "Engine/Core/Base.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace ZEL::UserSettings {

inline constexpr const char* kPath = "./data/jsons/UserInfo.json";

// The parsed file, or nothing when it is missing, empty or not JSON (with one diagnostic line
// naming the file and the reader).
std::optional<json> Load(const char* reader);

// The value at the key path, or the fallback with a diagnostic line naming the key when the
// key is missing or of another type.
bool ReadBool(const json& settings, std::initializer_list<const char*> keys, bool fallback);
int ReadInt(const json& settings, std::initializer_list<const char*> keys, int fallback);
float ReadFloat(const json& settings, std::initializer_list<const char*> keys, float fallback);
std::optional<std::string> ReadString(const json& settings, std::initializer_list<const char*> keys);

// The document as the file holds it: four-space indent, sorted keys, no final line end.
std::string Format(const json& document);

// Writes the file whole or not at all: a temporary file beside it is renamed over the old one.
// False when nothing could be written.
bool Save(const json& document, const char* path = kPath);

} // namespace ZEL::UserSettings
