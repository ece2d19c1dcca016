/*
 * Keeps one table of type records, keyed by name, and derives those names from the run-time type
 * information. Each class's GetType asks for its record once and then holds on to the address.
 */
#include "Engine/Core/Base.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace ZEL {
namespace {

// Made on the first call, so it is ready even for a request during static initialisation. A
// std::map never moves its elements, which keeps the handed-out addresses valid.
std::map<std::string, TypeRecord>& Records() {
    static std::map<std::string, TypeRecord> records;
    return records;
}

} // namespace

TypeRecord* GetTypeRecord(const char* name, const char* parentName) {
    TypeRecord& record = Records()[name];
    record.mName = name;
    if (parentName) {
        // A parent may be named here before its own class asks; its own parent link is filled in
        // by that later request.
        TypeRecord& parent = Records()[parentName];
        parent.mName = parentName;
        record.mParent = &parent;
        parent.mChildren[name] = &record;
    }
    return &record;
}

const std::map<std::string, TypeRecord>& AllTypeRecords() {
    return Records();
}

std::string ReadableTypeName(const std::type_info& info) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(info.name());
}

// "A<b::C, d::E>" becomes "d::E>" and then "E>".
std::string CutTypeName(const std::string& readable) {
    std::string name = readable;
    if (auto blank = name.rfind(' '); blank != std::string::npos)
        name = name.substr(blank + 1);
    if (auto colon = name.rfind(':'); colon != std::string::npos)
        name = name.substr(colon + 1);
    return name;
}

TypeRecord* IBase::GetType() const {
    static TypeRecord* const record = GetTypeRecord("IBase", nullptr);
    return record;
}

bool IBase::SetEnabled(bool enabled) {
    mEnabled = enabled;
    return mEnabled;
}

void IBase::ReadJson(const json&) {}

void IBase::WriteJson(json&) {}

} // namespace ZEL
