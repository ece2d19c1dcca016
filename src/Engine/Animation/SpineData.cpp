#include "Engine/Animation/SpineData.h"

#include "Engine/Animation/CustomTextureLoader.h"
#include "Engine/Core/Diagnostics.h"

namespace ZEL {

SpineData::~SpineData() {
    delete mSkeletonData;
    delete mAtlas;
    delete mAnimationStateData;
}

void SpineData::Load(const char* skeletonJsonPath, const char* atlasPath) {
    bool present = true;
    for (const char* path : {atlasPath, skeletonJsonPath}) {
        // An empty path comes from a list that its importer has reported already.
        if (!path || !*path)
            present = false;
        else if (!FileExists(path)) {
            DebugPrint("SpineData: %s does not exist; the skeleton is not loaded.\n", path);
            present = false;
        }
    }
    if (!present)
        return;

    delete mSkeletonData;
    delete mAtlas;
    delete mAnimationStateData;
    mSkeletonData = nullptr;
    mAnimationStateData = nullptr;

    mAtlas = new spine::Atlas(atlasPath, &spine::CustomTextureLoader::Instance());
    spine::SkeletonJson reader(mAtlas);
    reader.setScale(mScale);
    mSkeletonData = reader.readSkeletonDataFile(skeletonJsonPath).release();
    if (!mSkeletonData) {
        DebugPrint("ERROR! Loading skel data Json: %s\n", reader.getError().c_str());
        delete mAtlas;
        mAtlas = nullptr;
        return;
    }
    mAnimationStateData = new spine::AnimationStateData(mSkeletonData);
    mAnimationStateData->setDefaultMix(0.0f);
    mSkeletonPath.Parse(skeletonJsonPath);
    mAtlasPath.Parse(atlasPath);
}

} // namespace ZEL
