#include "Engine/Core/Singleton.h"

namespace ZEL {

std::map<TypeRecord*, IBase*>& SingletonRegistry() {
    static std::map<TypeRecord*, IBase*> registry;
    return registry;
}

void DeleteSingletons() {
    auto& registry = SingletonRegistry();
    // A destructor may ask for another system; take each object out before deleting it.
    while (!registry.empty()) {
        auto it = registry.begin();
        IBase* object = it->second;
        registry.erase(it);
        delete object;
    }
}

} // namespace ZEL
