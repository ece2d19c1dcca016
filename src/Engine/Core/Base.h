#pragma once
// The root of the engine's classes and the run-time type records that name them.
// A class's type name is the key of the factory, of "_type" in the data files and of
// component lookups, so it must equal the rule below exactly.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <typeinfo>

namespace ZEL {

using json = nlohmann::json;

struct TypeRecord {
    std::string mName;
    TypeRecord* mParent = nullptr;
    std::map<std::string, TypeRecord*> mChildren;
};

// The record of a type name, made on first request; with a parent name it is (re)linked under
// that parent. Records never move, so their addresses are stable identities.
TypeRecord* GetTypeRecord(const char* name, const char* parentName);

// Every record made so far, by name.
const std::map<std::string, TypeRecord>& AllTypeRecords();

// The readable run-time name of a type ("ZEL::Player::State_Jump").
std::string ReadableTypeName(const std::type_info& info);

// The type name cut from a readable name: after the last blank, then after the last ':'.
std::string CutTypeName(const std::string& readable);

// The type name of T: "TransformComp", "State_Jump" for a nested class, "Model>" for TResource<Model>.
template <class T>
const std::string& TypeName() {
    static const std::string name = CutTypeName(ReadableTypeName(typeid(T)));
    return name;
}

class IBase {
public:
    virtual TypeRecord* GetType() const;
    virtual ~IBase() = default;
    // Stores the flag and returns it.
    virtual bool SetEnabled(bool enabled);
    virtual void ReadJson(const json& value);
    virtual void WriteJson(json& value);

    const char* GetName() const { return mName.c_str(); }

    std::string mName;
    uint32_t mUid = 0xFFFFFFFFu;
    bool mEnabled = true;
};

} // namespace ZEL

// Declares GetType for a class: its record, filed under the given parent class's record.
#define ZEL_TYPE(Class, Parent)                                                                    \
    ::ZEL::TypeRecord* GetType() const override {                                                  \
        static ::ZEL::TypeRecord* const record =                                                   \
            ::ZEL::GetTypeRecord(::ZEL::TypeName<Class>().c_str(), ::ZEL::TypeName<Parent>().c_str()); \
        return record;                                                                             \
    }
