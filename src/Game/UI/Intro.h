#pragma once
// The intro splash scene's component. The intro plays its seven scenes one after another on its
// object's SkeletonAnimComp, fades the screen out after the last, and once the graphics system
// reports that fade-out's end tells the splash runner, through endOfIntro under the scene, that
// the sequence is over.
#include "Engine/Animation/SpineData.h"
#include "Engine/App/SplashMessages.h"
#include "Engine/Logic/LogicComp.h"

#include <cstdint>
#include <vector>

namespace ZEL {

class SkeletonAnimComp;
class endOfFadingOut;

class Intro : public LogicComp, public spine::AnimationStateListenerObject {
public:
    ZEL_TYPE(Intro, LogicComp)

    // Time scale at which every scene plays.
    static constexpr float kTimeScale = 0.869f;

    // Registers the scene files, shows the first on the object's SkeletonAnimComp and listens
    // for the graphics system's fade-out report.
    void Start() override;
    // Stops listening (to both the graphics system and the animation state), then leaves the
    // logic system; may repeat.
    void Shutdown() override;
    // Keeps the screen fading out once the last scene has ended; shows the next scene after an
    // animation ended. Loading waits for this step, never inside the animation state's callback.
    void Update() override;

    // End or Complete of the playing animation: the next scene is due, or the intro is finished.
    void OnAnimationEvent(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                          spine::Event* event);
    void callback(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                  spine::Event* event) override {
        OnAnimationEvent(state, type, entry, event);
    }
    // Sends endOfIntro under the scene.
    void OnFadeOutEnd(endOfFadingOut* message);
    // Shows the file at mNext (and moves mNext on): its skeleton, its first animation once, and
    // this component as the listener of the new animation state. A scene that has nothing to
    // play counts as ended at once, so the sequence goes on without it.
    void NextSkeleton();

    // The object's; borrowed.
    SkeletonAnimComp* mSkeleton = nullptr;
    int32_t mNext = 0;
    std::vector<const char*> mFiles = {
        "./data/Animations/SCENE 1.spine", "./data/Animations/SCENE 2.spine", "./data/Animations/SCENE 3 AND 4.spine",
        "./data/Animations/SCENE 5.spine", "./data/Animations/SCENE 6.spine", "./data/Animations/SCENE 7.spine",
        "./data/Animations/SCENE 8.spine"};
    bool mFinished = false;
    bool mAdvance = false;

private:
    // The scene that just ended decides: another follows, or the intro is over.
    void SceneEnded();
    // mSkeleton while the object still has it: it may have been removed after Start.
    SkeletonAnimComp* Skeleton() const;
};

} // namespace ZEL
