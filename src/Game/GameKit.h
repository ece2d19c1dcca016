#pragma once
// Steps that several game components share: finding a sibling component and saying once what
// goes without it, and starting or reading the animation on track 0 of a skeleton.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"

#include <string>

namespace ZEL {

class SkeletonAnimComp;
class Space;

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

} // namespace ZEL
