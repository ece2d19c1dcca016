/*
 * Reads keys from parsed JSON and reports bad ones together with the file being read. That file
 * name sits in one shared slot, which scopes set and restore and each report line reads. The
 * vector readers check the outer object, then hand each part to the number template in the header,
 * which does its own reporting.
 */
#include "Engine/Core/JsonRead.h"

#include "Engine/Core/Diagnostics.h"

namespace ZEL {
namespace {

std::string& CurrentFileSlot() {
    static std::string file = "(no file)";
    return file;
}

} // namespace

// The old name is saved before the body overwrites it, so nested scopes must end in reverse order
// of their creation.
JsonFileScope::JsonFileScope(std::string file) : mPrevious(CurrentFileSlot()) {
    CurrentFileSlot() = std::move(file);
}

JsonFileScope::~JsonFileScope() {
    CurrentFileSlot() = std::move(mPrevious);
}

const std::string& CurrentJsonFile() {
    return CurrentFileSlot();
}

void ReportJsonKey(const char* owner, const char* key, const char* problem) {
    DebugPrint("%s: %s: key \"%s\" %s\n", CurrentJsonFile().c_str(), owner && *owner ? owner : "(unnamed)", key, problem);
}

namespace Detail {

bool ReadBoolValue(const json& value, bool& out) {
    // The type is checked first because get throws on a mismatch; a number such as 1 is not taken
    // as a boolean.
    if (!value.is_boolean())
        return false;
    out = value.get<bool>();
    return true;
}

bool ReadStringValue(const json& value, std::string& out) {
    if (!value.is_string())
        return false;
    out = value.get<std::string>();
    return true;
}

} // namespace Detail

const json* ReadObjectKey(const json& object, const char* key, const char* owner) {
    if (!object.is_object()) {
        ReportJsonKey(owner, key, "cannot be read: the value is not an object");
        return nullptr;
    }
    auto it = object.find(key);
    if (it == object.end()) {
        ReportJsonKey(owner, key, "is missing");
        return nullptr;
    }
    if (!it->is_object()) {
        ReportJsonKey(owner, key, "is not an object");
        return nullptr;
    }
    // Points into the caller's document, so it is good only while that document lives unchanged.
    return &*it;
}

const json* ReadArrayKey(const json& object, const char* key, const char* owner) {
    auto it = object.find(key);
    if (it != object.end() && it->is_array())
        return &*it;
    // Null stays silent here; a non-object also lands here, since find then returns end.
    if (it == object.end() || !it->is_null())
        ReportJsonKey(owner, key, "is missing or not an array or null");
    return nullptr;
}

bool ReadKey(const json& object, const char* key, ZEVec2& out, const char* owner) {
    // The contains test must precede the indexing, which is undefined for a missing key on a const
    // object.
    if (!object.is_object() || !object.contains(key) || !object[key].is_object()) {
        ReportJsonKey(owner, key, "is missing or not an object with \"x\" and \"y\"");
        return false;
    }
    const json& v = object[key];
    bool ok = ReadKey(v, "x", out.x, owner);
    // The read stands before "&& ok" so that y is still read when x failed: {"y": 5} sets y,
    // reports x and returns false.
    ok = ReadKey(v, "y", out.y, owner) && ok;
    return ok;
}

bool ReadKey(const json& object, const char* key, ZEVec3& out, const char* owner) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_object()) {
        ReportJsonKey(owner, key, "is missing or not an object with \"x\", \"y\" and \"z\"");
        return false;
    }
    const json& v = object[key];
    bool ok = ReadKey(v, "x", out.x, owner);
    ok = ReadKey(v, "y", out.y, owner) && ok;
    ok = ReadKey(v, "z", out.z, owner) && ok;
    return ok;
}

json ToJson(const ZEVec2& v) {
    return json{{"x", v.x}, {"y", v.y}};
}

json ToJson(const ZEVec3& v) {
    return json{{"x", v.x}, {"y", v.y}, {"z", v.z}};
}

} // namespace ZEL
