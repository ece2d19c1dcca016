#include "Engine/Animation/SpineData.h"

#include "Engine/Animation/CustomTextureLoader.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Diagnostics.h"

#include <optional>
#include <string>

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
    // A file that is there but cannot be read (not a file, too large) leaves the data as a
    // missing one does; the reader has told why.
    constexpr const char* kNotLoaded = "the skeleton is not loaded";
    std::optional<std::string> atlasText = ReadDataFile(atlasPath, kNotLoaded);
    std::optional<std::string> skeletonText = atlasText ? ReadDataFile(skeletonJsonPath, kNotLoaded) : std::nullopt;
    if (!skeletonText)
        return;

    delete mSkeletonData;
    delete mAtlas;
    delete mAnimationStateData;
    mSkeletonData = nullptr;
    mAnimationStateData = nullptr;

    mAtlas = new spine::Atlas(atlasPath, *atlasText, &spine::CustomTextureLoader::Instance());
    std::string error;
    if (JsonNestsWithin(*skeletonText)) {
        spine::SkeletonJson reader(mAtlas);
        reader.setScale(mScale);
        mSkeletonData = reader.readSkeletonData(*skeletonText, skeletonJsonPath).release();
        error = reader.getError();
    } else {
        error = std::string(skeletonJsonPath) + ": its arrays and objects nest deeper than the " +
                std::to_string(kMaxJsonDepth) + " levels a data file may have";
    }
    if (!mSkeletonData) {
        DebugPrint("ERROR! Loading skel data Json: %s\n", error.c_str());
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
