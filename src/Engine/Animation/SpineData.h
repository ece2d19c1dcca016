#pragma once
// A skeleton as the resource manager holds it: the texture atlas of its page pictures, the
// skeleton data read at the animation-scale table's scale, and the animation-state data that
// every animation state of this skeleton shares.
#include "Engine/Core/Base.h"
#include "Engine/Core/FilePath.h"
#include "Platform/Skeleton/Runtime.h"

namespace ZEL {

namespace spine = ::ZEL::Platform::Skeleton;

class SpineData : public IBase {
public:
    ZEL_TYPE(SpineData, IBase)

    SpineData() = default;
    ~SpineData() override;
    SpineData(const SpineData&) = delete;
    SpineData& operator=(const SpineData&) = delete;

    // Reads the atlas (its pages through CustomTextureLoader) and the skeleton JSON at mScale.
    // When either file is missing nothing changes; when the skeleton JSON does not read, the
    // atlas, skeleton data and animation-state data are all left empty and the paths keep their
    // values. Both cases print one line naming the file.
    void Load(const char* skeletonJsonPath, const char* atlasPath);

    // Owned; all three are null until a load succeeds.
    spine::Atlas* mAtlas = nullptr;
    spine::SkeletonData* mSkeletonData = nullptr;
    spine::AnimationStateData* mAnimationStateData = nullptr;
    // Multiplies the skeleton JSON's lengths and positions; set before Load.
    float mScale = 1.0f;
    FilePath mSkeletonPath;
    FilePath mAtlasPath;
};

} // namespace ZEL
