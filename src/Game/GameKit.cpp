/*
 * Null-tolerant helpers that level components call from construction, Initialize, Start and their
 * states. Reads of track 0 go through TrackZero, so a missing skeleton, a missing animation state
 * and an empty track look alike to its callers. State machines are prepared in two steps,
 * AddOwnMachine first and MachineToBuild later. Most failures come back as null, false or a
 * neutral value, and the caller is expected to carry on with less.
 */
#include "Game/GameKit.h"

#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Audio/Emitter.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"

#include <optional>

namespace ZEL {
namespace {

// An entry without an animation counts as no entry, so callers may use getAnimation() on a
// non-null result without checking it.
spine::TrackEntry* TrackZero(const SkeletonAnimComp* skeleton) {
    if (!skeleton || !skeleton->animation_state)
        return nullptr;
    spine::TrackEntry* entry = skeleton->animation_state->getCurrent(0);
    return entry && entry->getAnimation() ? entry : nullptr;
}

} // namespace

std::string ComponentLabel(const IComp* comp) {
    if (!comp)
        return "(no component)";
    return comp->GetType()->mName + " of \"" + (comp->mOwner ? comp->mOwner->mName : std::string()) + "\"";
}

void ReportComponent(const IComp* comp, const std::string& text) {
    DebugPrint("%s: %s\n", ComponentLabel(comp).c_str(), text.c_str());
}

bool StartAnimation(SkeletonAnimComp* skeleton, const char* name, bool loop) {
    if (!skeleton || !skeleton->animation_state)
        return false;
    spine::Animation* animation = skeleton->FindAnimation(name);
    if (!animation)
        return false;
    // This replaces what track 0 was playing but leaves time_scale alone, so a frozen skeleton
    // stays frozen on the new animation.
    skeleton->animation_state->setAnimation(0, animation, loop);
    return true;
}

float TrackZeroDuration(const SkeletonAnimComp* skeleton) {
    spine::TrackEntry* entry = TrackZero(skeleton);
    return entry ? entry->getAnimation()->getDuration() : -1.0f;
}

std::string TrackZeroName(const SkeletonAnimComp* skeleton) {
    spine::TrackEntry* entry = TrackZero(skeleton);
    return entry ? entry->getAnimation()->getName() : std::string();
}

bool ReadPrefab(GameObject* object, const std::string& name) {
    if (!object)
        return false;
    const std::string consequence = "prefab \"" + name + "\" not read";
    // A game without prefabs has no file: nothing to say then.
    const std::optional<json> prefabs = ReadJsonFile(kPrefabFile, consequence, IfMissing::Silent);
    if (!prefabs)
        return false;
    JsonFileScope scope(kPrefabFile);
    // A top level that is not an object yields end(), so it is reported like a file without the
    // list.
    auto list = prefabs->is_object() ? prefabs->find("Prefabs") : prefabs->end();
    if (list == prefabs->end() || !list->is_array()) {
        ReportJsonKey("prefabs", "Prefabs", ("is missing or not an array; " + consequence).c_str());
        return false;
    }
    for (const json& entry : *list) {
        auto entryName = entry.is_object() ? entry.find("Name") : entry.end();
        // The type test must come before get<std::string>(), which throws on any other type.
        // Entries without a string name are passed over silently.
        if (entryName == entry.end() || !entryName->is_string() || entryName->get<std::string>() != name)
            continue;
        try {
            // A JSON error part of the way leaves the object with whatever was read before it. The
            // prefab was still found, so the result is true and the search ends.
            object->ReadJson(entry);
        } catch (const json::exception& error) {
            ReportJsonKey(name.c_str(), "(prefab)", (std::string("not fully read: ") + error.what()).c_str());
        }
        return true;
    }
    return false;
}

GameObject* AddSpaceObject(Space* space, const char* name) {
    if (!space)
        return nullptr;
    GameObject* object = GetSingleton<Factory>()->Create<GameObject>();
    if (!object)
        return nullptr;
    object->mName = name;
    object->mSpace = space;
    space->AddChild(object, false);
    return object;
}

void AddOwnMachine(LogicComp* comp) {
    if (!comp || !comp->mBrain.empty())
        return;
    comp->mBrain.emplace_back();
    comp->mBrain.back().SetOwner(comp);
}

Logic::StateMachine* MachineToBuild(LogicComp* comp, size_t stateCount) {
    if (!comp || comp->mBrain.empty())
        return nullptr;
    Logic::StateMachine& machine = comp->mBrain.front();
    // Only the count is compared: for a stateCount of 3, a machine with three states is kept
    // whatever they are, and one with two is rebuilt.
    if (machine.mStates.size() == stateCount)
        return nullptr;
    for (Logic::State* state : machine.mStates)
        delete state;
    machine.mStates.clear();
    // These may point at states just deleted. Clearing them, and the pending change, keeps the
    // machine from entering a freed state.
    machine.mCurrentState = machine.mNextState = machine.mPreviousState = machine.mInitState = nullptr;
    machine.mChangePending = false;
    machine.SetOwner(comp);
    return &machine;
}

ZEVec3 WorldPlace(const TransformComp* transform) {
    if (!transform)
        return ZEVec3(0.0f, 0.0f, 0.0f);
    return transform->mParentTransform ? transform->mWorld.mPosition : transform->mLocal.mPosition;
}

void PlaceAt(TransformComp* transform, const ZEVec3& point) {
    if (!transform)
        return;
    transform->mWorld.mPosition = point;
    // The parent's world transform must be up to date here. Under a parent merely moved to (10, 0,
    // 0), the point (12, 3, 0) becomes the local position (2, 3, 0).
    transform->mLocal.mPosition =
        transform->mParentTransform ? transform->mParentTransform->mWorld.InvMultVec(point) : point;
}

void SetTrackZeroLook(SkeletonAnimComp* skeleton, float trackTime, float timeScale) {
    if (!skeleton)
        return;
    if (spine::TrackEntry* entry = TrackZero(skeleton))
        entry->setTrackTime(trackTime);
    skeleton->time_scale = timeScale;
}

bool LastPoseReached(const SkeletonAnimComp* skeleton, float timeInState) {
    if (!skeleton)
        return false;
    return static_cast<double>(timeInState) >= static_cast<double>(TrackZeroDuration(skeleton)) - 0.01;
}

bool HoldLastPose(SkeletonAnimComp* skeleton, float timeInState) {
    if (!LastPoseReached(skeleton, timeInState))
        return false;
    // Repeated calls write the same values, so a state may call this in every update. An animation
    // of 1.5 s is held at 1.49 from 1.49 s into the state.
    SetTrackZeroLook(skeleton, static_cast<float>(TrackZeroDuration(skeleton) - 0.01), 0.0f);
    return true;
}

EmiterComp* SetupObjectSound(const IComp* comp, const std::string& name, const std::string& extension) {
    EmiterComp* emitter = comp ? SetupLevelSound(comp->mOwner, name, extension) : nullptr;
    if (!emitter)
        return nullptr;
    // An emitter without an entry of this name means the sound was not added, which is how the
    // missing file is noticed.
    for (const Audio& audio : emitter->mAudios)
        if (SoundNameOf(audio) == name)
            return emitter;
    ReportComponent(comp, "no sound file \"" + LevelSoundPath(name, extension) + "\"; it plays no sound");
    return emitter;
}

} // namespace ZEL
