#pragma once
// Steps that several game components share: finding a sibling component and saying once what
// goes without it, starting or reading the animation on track 0 of a skeleton, a level object's
// look on that track, a level object's sound, reading a prefab and making a space's own objects.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Logic/LogicComp.h"
#include "Engine/Math/Vector.h"

#include <string>

namespace ZEL {

class EmiterComp;
class SkeletonAnimComp;
class Space;
class TransformComp;

// How lines about a component begin: <class> of "<object name>".
std::string ComponentLabel(const IComp* comp);

// One diagnostic line about the component: its label, then the text.
void ReportComponent(const IComp* comp, const std::string& text);

// The owner's component of class T, or null; when it is missing, one line names the component,
// the class it lacks and what goes without it.
template <class T>
T* FindSibling(const IComp* comp, const char* consequence) {
    T* found = comp && comp->mOwner ? comp->mOwner->GetComp<T>() : nullptr;
    if (!found)
        ReportComponent(comp, "the object has no " + TypeName<T>() + "; " + consequence);
    return found;
}

// The first component of the object whose class is T or derives from T (GetComp<T> takes T
// exactly); null when there is none or no object.
template <class T>
T* FirstOfKind(const GameObject* object) {
    if (!object)
        return nullptr;
    for (IComp* comp : object->mComponents)
        if (T* found = dynamic_cast<T*>(comp))
            return found;
    return nullptr;
}

// The machine a level object builds in code, at its construction: appended to mBrain, owned by
// the component, when mBrain holds none.
void AddOwnMachine(LogicComp* comp);
// The component's first machine when its states must be built (its Initialize): unless it holds
// exactly that many states already, its states are deleted and it is emptied, and it is returned
// for the states to be added; null when it holds them or there is no machine.
Logic::StateMachine* MachineToBuild(LogicComp* comp, size_t stateCount);

// Starts the named animation on track 0 when the skeleton has one of that name; true when it did.
bool StartAnimation(SkeletonAnimComp* skeleton, const char* name, bool loop);

// The duration of the animation on track 0; -1 when there is no skeleton or the track is empty.
float TrackZeroDuration(const SkeletonAnimComp* skeleton);

// The name of the animation on track 0; empty when there is none.
std::string TrackZeroName(const SkeletonAnimComp* skeleton);

// The prefabs game code builds objects from.
inline constexpr const char* kPrefabFile = "./data/jsons/prefabs.json";

// Reads the first entry of the prefab file with that "Name" into the object (GameObject::ReadJson:
// its name, tag, components and children then come from the entry); true when it did. False, the
// object left as it was, when the file cannot be opened or holds no such entry, and also, with one
// line naming the file and the prefab, when it does not parse or has no "Prefabs" list.
bool ReadPrefab(GameObject* object, const std::string& name);

// A new empty object of that name made through the factory, handed to the space as one of its
// top-level objects; null without a space.
GameObject* AddSpaceObject(Space* space, const char* name);

// Where the object stands in the world: the world position under a parent, the local one (the
// same once transforms are updated) for a root; the origin without a transform.
ZEVec3 WorldPlace(const TransformComp* transform);
// Puts the object at the world point: its world position becomes the point and its local one the
// point in its parent's frame (the point itself for a root).
void PlaceAt(TransformComp* transform, const ZEVec3& point);

// A level object's look: the time of track 0 (only when the track holds an animation) and the
// skeleton's time scale (0 freezes, 0.5 plays forwards at half speed, -0.5 backwards). Nothing
// without a skeleton.
void SetTrackZeroLook(SkeletonAnimComp* skeleton, float trackTime, float timeScale);

// Whether a state that has lasted timeInState seconds has reached the last pose of track 0's
// animation (its duration less 0.01 s; without a track the duration counts as -1, so at once).
// False without a skeleton.
bool LastPoseReached(const SkeletonAnimComp* skeleton, float timeInState);

// Once LastPoseReached, holds that pose: track time at the duration less 0.01 s, time scale 0.
// True when it held.
bool HoldLastPose(SkeletonAnimComp* skeleton, float timeInState);

// A level object's sound at Start: the owner's emitter, added when it has none, with an entry for
// the level sound of that name unless one has it already (SetupLevelSound). A missing sound file
// is said once, naming the component and the file; the object then plays nothing. Returns the
// emitter, null without an owner.
EmiterComp* SetupObjectSound(const IComp* comp, const std::string& name, const std::string& extension);

} // namespace ZEL
