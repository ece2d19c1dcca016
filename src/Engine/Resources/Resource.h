#pragma once
// Handles through which the program refers to loaded files. The resource manager files one
// handle per type and key and keeps it until the program ends, so holders keep the handle and
// read its object when they use it: the object may be absent, loaded, replaced or unloaded.
#include "Engine/Core/Base.h"
#include "Engine/Core/FilePath.h"

#include <cstdint>

namespace ZEL {

class IResource : public IBase {
public:
    ZEL_TYPE(IResource, IBase)

    // Holds the object (which may be null); with deleteOld the object held before is deleted.
    virtual void SetData(IBase* object, bool deleteOld) = 0;
    virtual IBase* GetData() const = 0;
    // The type name of the class held, the same text as its importer's.
    virtual const char* GetResourceTypeName() const = 0;

    // True when the handle holds no object. The first time that is found, one line names the key
    // and the user, so a misspelled or missing file shows once, not once per frame.
    bool ReportIfAbsent(const char* user);

    // How many times any handle has been given another object (or none): while it stays, every
    // handle holds the object it held.
    static uint64_t DataChanges() { return sDataChanges; }

    FilePath mPath;
    uint64_t mLastWriteTime = 0;
    bool mAbsenceReported = false;

protected:
    static inline uint64_t sDataChanges = 0;
};

template <class T>
class TResource : public IResource {
public:
    ZEL_TYPE(TResource<T>, IResource)

    ~TResource() override { delete mData; }

    void SetData(IBase* object, bool deleteOld) override {
        if (deleteOld && mData)
            delete mData;
        mData = static_cast<T*>(object);
        ++sDataChanges;
        if (mData)
            mAbsenceReported = false;
    }
    IBase* GetData() const override { return mData; }
    const char* GetResourceTypeName() const override { return TypeName<T>().c_str(); }

    T* mData = nullptr;
};

// The object of a handle for drawing and similar per-frame use: null for a null handle, and null
// with the one-time line of ReportIfAbsent for a handle whose file never loaded.
template <class T>
T* UsableData(TResource<T>* handle, const char* user) {
    if (!handle || handle->ReportIfAbsent(user))
        return nullptr;
    return handle->mData;
}

} // namespace ZEL
