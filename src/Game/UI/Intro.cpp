#include "Game/UI/Intro.h"

#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/App/Scene.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Graphics/FadeMessages.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Resources/ResourceManager.h"

namespace ZEL {

SkeletonAnimComp* Intro::Skeleton() const {
    if (!mSkeleton || !mOwner || mOwner->GetComp<SkeletonAnimComp>() != mSkeleton)
        return nullptr;
    return mSkeleton;
}

void Intro::Start() {
    ResourceManager* manager = GetSingleton<ResourceManager>();
    for (const char* file : mFiles)
        manager->LoadResource(file, false, true);
    mSkeleton = mOwner ? mOwner->GetComp<SkeletonAnimComp>() : nullptr;
    mNext = 0;
    if (mSkeleton) {
        mSkeleton->const_anim = false;
        mSkeleton->time_scale = kTimeScale;
        NextSkeleton();
    } else {
        // Nothing could ever end a scene: the intro closes at once rather than hold the splash.
        DebugPrint("Intro of \"%s\": the object has no SkeletonAnimComp; the intro ends at once.\n",
                   mOwner ? mOwner->mName.c_str() : "");
        mFinished = true;
    }
    Dispatcher()->Subscribe(GetSingleton<Graphics>(), this, &Intro::OnFadeOutEnd);
}

void Intro::Shutdown() {
    Dispatcher()->Unsubscribe(GetSingleton<Graphics>(), &Intro::OnFadeOutEnd);
    // The animation state outlives this component when only the intro is removed.
    if (SkeletonAnimComp* skeleton = Skeleton(); skeleton && skeleton->animation_state)
        skeleton->animation_state->setListener(static_cast<spine::AnimationStateListenerObject*>(nullptr));
    RemoveFromSystem();
}

void Intro::Update() {
    if (mFinished) {
        Graphics* graphics = GetSingleton<Graphics>();
        graphics->mFadeTarget = 0.0f;
        graphics->mFading = true;
    }
    if (mAdvance) {
        // Cleared first: a scene with nothing to play asks for the next one again at once.
        mAdvance = false;
        NextSkeleton();
    }
}

void Intro::SceneEnded() {
    if (mNext < static_cast<int32_t>(mFiles.size()))
        mAdvance = true;
    else
        mFinished = true;
}

void Intro::OnAnimationEvent(spine::AnimationState*, spine::EventType type, spine::TrackEntry*, spine::Event*) {
    if (type == spine::EventType_End || type == spine::EventType_Complete)
        SceneEnded();
}

void Intro::OnFadeOutEnd(endOfFadingOut*) {
    endOfIntro done;
    Dispatcher()->SendMessage(GetSingleton<Scene>(), &done);
}

void Intro::NextSkeleton() {
    SkeletonAnimComp* skeleton = Skeleton();
    if (!skeleton || mNext < 0 || mNext >= static_cast<int32_t>(mFiles.size()))
        return;
    const char* file = mFiles[static_cast<size_t>(mNext)];
    ++mNext;
    skeleton->my_spine = GetResource<SpineData>(file);
    skeleton->ResetAnimation();
    // A file that did not load was reported by the skeleton component; without an animation on
    // track 0 no event would ever come.
    if (!skeleton->animation_state || !skeleton->animation_state->getCurrent(0)) {
        SceneEnded();
        return;
    }
    skeleton->animation_state->setListener(static_cast<spine::AnimationStateListenerObject*>(this));
}

} // namespace ZEL
