#pragma once
// A named object of a scene: its components, its children, and its place in a space's tree.
#include "Engine/Core/Base.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/Singleton.h"

#include <string>
#include <vector>

namespace ZEL {

class Space;

class GameObject : public IBase {
public:
    ZEL_TYPE(GameObject, IBase)
    ~GameObject() override;

    // Stores the flag and passes it to every component, then every child.
    bool SetEnabled(bool enabled) override;
    void ReadJson(const json& value) override;
    void WriteJson(json& value) override;
    virtual void Initialize();
    virtual void Start();
    virtual void Shutdown();

    // The first component whose class is exactly the named one; null when there is none.
    IComp* GetComp(const char* typeName) const;

    template <class T>
    T* GetComp() const {
        static TypeRecord* const record = GetTypeRecord(TypeName<T>().c_str(), nullptr);
        for (IComp* comp : mComponents)
            if (comp->GetType() == record)
                return dynamic_cast<T*>(comp);
        return nullptr;
    }

    // A new component of class T, owned by this object; neither initialised nor started.
    template <class T>
    T* AddComp() {
        T* comp = GetSingleton<Factory>()->Create<T>();
        if (!comp)
            return nullptr;
        mComponents.push_back(comp);
        comp->mOwner = this;
        return comp;
    }

    // Shuts the component down and deletes it; throws when it belongs to another object.
    void RemoveComp(IComp* comp);

    // Hangs the child under this object; keepLocal keeps its local transform values.
    void AddChild(GameObject* child, bool keepLocal);
    // Takes the child off, keeping its world position; it becomes a top-level object of the
    // scene's "Main" space (or its first space) and is listed among that space's children, so it
    // is updated, shut down and deleted with that space. It keeps this object's space.
    void RemoveChild(GameObject* child);

    // Fills the object from every element of "./data/jsons/prefabs.json" with that "Name", in
    // file order; the file is only read. A missing file or name leaves the object as it was.
    void LoadFromPrefab(const char* name);

    // Takes the child out of the list and off this object's transform without giving it a new
    // parent; false when it is not a child of this object.
    bool DetachChild(GameObject* child);

    std::vector<IComp*> mComponents;
    Space* mSpace = nullptr;
    GameObject* mParent = nullptr;
    std::vector<GameObject*> mChildren;
    bool mDestroyed = false;
    std::string mTag;

protected:
    // The destruction of a game object: shut down the components and children, drop the
    // subscriptions filed under the object, delete the components, then the children. A derived
    // class runs it from its own destructor while its members are still alive.
    void DestroyTree();

private:
    bool IsSpace() const;
};

} // namespace ZEL
