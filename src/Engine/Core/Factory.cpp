/*
 * Keeps one creator per type name and makes objects through it.
 */
#include "Engine/Core/Factory.h"

namespace ZEL {

void Factory::Register(const char* name, ICreator* creator) {
    // Owned from the start, so a null or duplicate name still frees the creator.
    std::unique_ptr<ICreator> owned(creator);
    if (!name)
        return;
    mCreators.try_emplace(name, std::move(owned));
}

IBase* Factory::Create(const char* name) {
    if (!name)
        return nullptr;
    auto it = mCreators.find(name);
    return it == mCreators.end() ? nullptr : it->second->Create();
}

} // namespace ZEL
