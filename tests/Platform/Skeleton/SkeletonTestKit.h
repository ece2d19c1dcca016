#pragma once
// Helpers of the skeletal runtime's tests: a texture loader that records its calls, a listener
// that records events, and skeleton files written from a few lines of JSON.
#include "Platform/Skeleton/Runtime.h"

#include <memory>
#include <string>
#include <vector>

namespace ZEL::TestKit {

namespace Sk = ZEL::Platform::Skeleton;

// Hands out a distinct fake texture per page and remembers every call.
class RecordingLoader : public Sk::TextureLoader {
public:
    void load(Sk::AtlasPage& page, const std::string& path) override {
        mLoaded.push_back(path);
        mTextures.push_back(std::make_unique<int>(static_cast<int>(mTextures.size())));
        page.setRendererObject(mTextures.back().get());
        if (mImageWidth > 0) {
            page.mWidth = mImageWidth;
            page.mHeight = mImageHeight;
        }
    }
    void unload(void* texture) override { mUnloaded.push_back(texture); }

    std::vector<std::string> mLoaded;
    std::vector<void*> mUnloaded;
    std::vector<std::unique_ptr<int>> mTextures;
    int mImageWidth = 0; // when set, the size the loader reports for every image
    int mImageHeight = 0;
};

// One recorded event: its type and the name of its entry's animation.
struct Heard {
    Sk::EventType type;
    std::string animation;
    bool operator==(const Heard&) const = default;
};

class RecordingListener : public Sk::AnimationStateListenerObject {
public:
    void callback(Sk::AnimationState*, Sk::EventType type, Sk::TrackEntry* entry, Sk::Event*) override {
        mHeard.push_back({type, entry ? entry->getAnimation()->getName() : std::string()});
    }
    std::vector<Heard> mHeard;
};

// The skeleton data of the JSON text, read without an atlas; fails the test when it does not read.
std::unique_ptr<Sk::SkeletonData> ReadSkeleton(const std::string& json, float scale = 1.0f);

// A skeleton "root" -> "arm" with slot "hand" on "arm", and animations made from the given JSON
// object text (the value of "animations").
std::unique_ptr<Sk::SkeletonData> TwoBoneSkeleton(const std::string& animations);

} // namespace ZEL::TestKit
