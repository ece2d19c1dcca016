#pragma once
// The registry of the engine's systems: one object per class, made on its first request and
// owned by the registry until the program ends.
#include "Engine/Core/Base.h"

#include <map>

namespace ZEL {

std::map<TypeRecord*, IBase*>& SingletonRegistry();

// Deletes every registered object, in the registry's key order, and empties the registry.
void DeleteSingletons();

template <class T>
T* GetSingleton() {
    static TypeRecord* const record = GetTypeRecord(TypeName<T>().c_str(), "IBase");
    auto& registry = SingletonRegistry();
    auto it = registry.find(record);
    if (it == registry.end())
        it = registry.emplace(record, new T()).first;
    return dynamic_cast<T*>(it->second);
}

} // namespace ZEL
