/*
 * Tells users of a handle whether it lacks its object, printing one line per absence; SetData with
 * an object clears the flag, so a later loss is reported again.
 */
#include "Engine/Resources/Resource.h"

#include "Engine/Core/Diagnostics.h"

namespace ZEL {

bool IResource::ReportIfAbsent(const char* user) {
    if (GetData())
        return false;
    if (!mAbsenceReported) {
        mAbsenceReported = true;
        const char* why = mPath.mFullPath.empty() ? "no such file was registered" : "its file did not load";
        DebugPrint("%s: %s resource \"%s\" is absent (%s); it is skipped.\n", user ? user : "(unknown user)",
                   GetResourceTypeName(), mName.c_str(), why);
    }
    return true;
}

} // namespace ZEL
