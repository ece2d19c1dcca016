#pragma once
// A skeleton with its atlas and animation-state data, loaded from the two files that a
// skeletal-animation list names.
// For now the class holds its scale and paths only: the skeleton, atlas and animation-state data
// and their loading arrive with the skeletal animation code, and until then it is empty.
#include "Engine/Core/Base.h"
#include "Engine/Core/FilePath.h"

namespace ZEL {

class SpineData : public IBase {
public:
    ZEL_TYPE(SpineData, IBase)

    // Applied to the skeleton JSON's units when it is read.
    float mScale = 1.0f;
    FilePath mSkeletonPath;
    FilePath mAtlasPath;
};

} // namespace ZEL
