#include "Engine/Core/UserSettings.h"

#include "Engine/Core/Diagnostics.h"
#include "Platform/Files.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace ZEL::UserSettings {
namespace {

std::string KeyName(std::initializer_list<const char*> keys) {
    std::string name;
    for (const char* key : keys) {
        if (!name.empty())
            name += '.';
        name += '"';
        name += key;
        name += '"';
    }
    return name;
}

const json* Find(const json& settings, std::initializer_list<const char*> keys) {
    const json* at = &settings;
    for (const char* key : keys) {
        if (!at->is_object())
            return nullptr;
        auto it = at->find(key);
        if (it == at->end())
            return nullptr;
        at = &*it;
    }
    return at;
}

void ReportKey(std::initializer_list<const char*> keys, const char* expected) {
    DebugPrint("%s: %s is missing or not %s; using the default\n", kPath, KeyName(keys).c_str(), expected);
}

} // namespace

std::optional<json> Load(const char* reader) {
    std::ifstream in(Platform::NativePath(kPath), std::ios::binary);
    if (!in.good()) {
        DebugPrint("%s: cannot be read (%s); using the defaults\n", kPath, reader);
        return std::nullopt;
    }
    json settings = json::parse(in, nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) {
        DebugPrint("%s: not a JSON object (%s); using the defaults\n", kPath, reader);
        return std::nullopt;
    }
    return settings;
}

bool ReadBool(const json& settings, std::initializer_list<const char*> keys, bool fallback) {
    const json* value = Find(settings, keys);
    if (!value || !value->is_boolean()) {
        ReportKey(keys, "a boolean");
        return fallback;
    }
    return value->get<bool>();
}

int ReadInt(const json& settings, std::initializer_list<const char*> keys, int fallback) {
    const json* value = Find(settings, keys);
    if (!value || !value->is_number()) {
        ReportKey(keys, "a number");
        return fallback;
    }
    return value->get<int>();
}

float ReadFloat(const json& settings, std::initializer_list<const char*> keys, float fallback) {
    const json* value = Find(settings, keys);
    if (!value || !value->is_number()) {
        ReportKey(keys, "a number");
        return fallback;
    }
    return value->get<float>();
}

std::optional<std::string> ReadString(const json& settings, std::initializer_list<const char*> keys) {
    const json* value = Find(settings, keys);
    if (!value || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

std::string Format(const json& document) {
    return document.dump(4);
}

bool Save(const json& document, const char* path) {
    std::string target = Platform::NativePath(path);
    std::string temporary = target + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.good())
            return false;
        out << Format(document);
        out.flush();
        if (!out.good()) {
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace ZEL::UserSettings
