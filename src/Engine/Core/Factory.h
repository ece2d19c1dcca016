#pragma once
// Makes engine objects from their type names: the key of "_type" in the data files.
#include "Engine/Core/Base.h"
#include "Engine/Core/Singleton.h"

#include <map>
#include <memory>
#include <string>

namespace ZEL {

class ICreator {
public:
    virtual ~ICreator() = default;
    // A new object owned by the caller.
    virtual IBase* Create() = 0;
};

template <class T>
class TCreator : public ICreator {
public:
    IBase* Create() override { return new T(); }
};

class Factory : public IBase {
public:
    ZEL_TYPE(Factory, IBase)

    // Files the creator (taking it over) unless the name is filed already; the first one stays.
    void Register(const char* name, ICreator* creator);
    // A new object of the named type, or null when no creator is filed under the name.
    IBase* Create(const char* name);

    template <class T>
    void Register() {
        Register(TypeName<T>().c_str(), new TCreator<T>());
    }

    // Registers T on first use; null when what the filed creator makes is not a T.
    template <class T>
    T* Create() {
        const std::string& name = TypeName<T>();
        if (mCreators.find(name) == mCreators.end())
            Register<T>();
        IBase* made = Create(name.c_str());
        T* typed = dynamic_cast<T*>(made);
        if (!typed)
            delete made;
        return typed;
    }

    bool IsRegistered(const std::string& name) const { return mCreators.count(name) != 0; }

    std::map<std::string, std::unique_ptr<ICreator>> mCreators;
};

} // namespace ZEL
