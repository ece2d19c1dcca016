/*
 * Fills the owner's child list with platforms made from a prefab and gives each a circular motion
 * that differs only in its starting clock; from then on they move without the wheel. Start finds
 * the transform that serves as the centre, then compares the child count with the wanted number to
 * decide whether to build. The JSON values must therefore be in place before Start, and a later
 * change to them needs another call of BuildPlatforms.
 */
#include "Game/Level/Wheel.h"

#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Math/MathUtils.h"
#include "Game/GameKit.h"
#include "Game/Level/MovablePlatform.h"

#include <cmath>

namespace ZEL {
namespace {

const char* const kReader = "Wheel";
const char* const kPrefab = "MovPlat";

} // namespace

void Wheel::Initialize() {
    LogicComp::Initialize();
    mChildren = mOwner ? &mOwner->mChildren : nullptr;
}

void Wheel::Start() {
    mTransform = FindSibling<TransformComp>(this, "its platforms circle the origin of its space");
    mRenderable = mOwner ? mOwner->GetComp<Renderable>() : nullptr;
    if (mRenderable)
        mRenderable->SetEnabled(false);
    const size_t children = mOwner ? mOwner->mChildren.size() : 0;
    // Both sides are widened to signed 64 bits, so a negative count stays negative and never
    // matches; BuildPlatforms then clears the children and makes none. Only the number is
    // compared: existing children that match it are kept as they are.
    if (static_cast<int64_t>(children) != static_cast<int64_t>(mPlatformCount))
        BuildPlatforms();
    SetEnabled(true);
}

void Wheel::Shutdown() {
    if (mTransform && mOwner)
        for (GameObject* child : mOwner->mChildren)
            mTransform->DetachChild(child);
    RemoveFromSystem();
}

void Wheel::BuildPlatforms() {
    // Looked up before anything is cleared, so without a Renderable the present children survive.
    Renderable* look = FindSibling<Renderable>(this, "no platforms are built");
    if (!look || !mOwner)
        return;
    Space* space = mOwner->mSpace;
    // RemoveChild shrinks the list being emptied, so the loop takes the front again each time and
    // holds no iterator.
    while (!mOwner->mChildren.empty()) {
        GameObject* child = mOwner->mChildren.front();
        mOwner->RemoveChild(child);
        if (space)
            space->DestroyObject(child);
    }
    const int32_t count = mPlatformCount;
    if (count <= 0)
        return;
    // Seconds between neighbours: the time of one turn divided by the count. At speed 2 with 4
    // platforms it is 6.283 / 8 = 0.785 s, in which a platform turns 1.57 radians, a quarter of
    // the ring. The absolute speed keeps the clocks positive for either direction.
    float phaseStep = 0.0f;
    if (mRotationSpeed == 0.0f)
        ReportComponent(this, "\"Rotation speed\" is 0; every platform starts at clock 0 and stands still");
    else
        phaseStep = 2.0f * kPi / (std::fabs(mRotationSpeed) * static_cast<float>(count));

    // Gathered over the whole loop, so a component missing from the prefab is reported once and
    // not once per platform.
    bool lacksTransform = false;
    bool lacksRenderable = false;
    bool lacksPlatform = false;
    Factory* factory = GetSingleton<Factory>();
    for (int32_t i = 0; i < count; ++i) {
        GameObject* platform = factory->Create<GameObject>();
        platform->mName = "Platform";
        platform->Initialize();
        platform->mSpace = space;
        if (space)
            space->AddChild(platform, false);
        platform->LoadFromPrefab(kPrefab);
        mOwner->AddChild(platform, false);

        if (auto* motion = platform->GetComp<MovablePlatform>()) {
            motion->mMoveType = MovablePlatform::kCircular;
            motion->mDistanceX = motion->mDistanceY = mDistance;
            motion->mFrequencyX = motion->mFrequencyY = mRotationSpeed;
            motion->mStart = static_cast<float>(i) * phaseStep;
        } else {
            lacksPlatform = true;
        }
        if (TransformComp* transform = platform->GetComp<TransformComp>()) {
            const ZEVec3 centre = mTransform ? mTransform->mWorld.mPosition : ZEVec3(0.0f, 0.0f, 0.0f);
            transform->mWorld.mPosition = centre;
            // The centre is a world position and is taken into the parent's space here, so this
            // must stay after the platform has been added as a child.
            transform->mLocal.mPosition =
                transform->mParentTransform ? transform->mParentTransform->mWorld.InvMultVec(centre) : centre;
            transform->mLocal.mScale = mPlatformScale;
        } else {
            lacksTransform = true;
        }
        if (auto* sprite = platform->GetComp<Renderable>()) {
            // Assigned at build time only; giving the wheel another texture, atlas or region later
            // does not reach platforms already built.
            sprite->mTexture = look->mTexture;
            sprite->mAtlas = look->mAtlas;
            sprite->mRegion = look->mRegion;
        } else {
            lacksRenderable = true;
        }
        // Runs again now that the prefab is loaded and the motion, transform and look are set.
        platform->Initialize();
    }
    const char* const lacks[] = {lacksTransform ? "TransformComp" : nullptr, lacksRenderable ? "Renderable" : nullptr,
                                 lacksPlatform ? "MovablePlatform" : nullptr};
    for (const char* missing : lacks)
        if (missing)
            ReportComponent(this, std::string("the prefab \"") + kPrefab + "\" gives its platforms no " + missing +
                                      "; they are built without it");
}

void Wheel::FromJson(const json& value) {
    ReadKey(value, "Platforms number", mPlatformCount, kReader);
    ReadKey(value, "Distance from center", mDistance, kReader);
    ReadKey(value, "Rotation speed", mRotationSpeed, kReader);
    // Without this object both factors keep their values; with it, X and Y are still read
    // independently.
    if (const json* scales = ReadObjectKey(value, "Scales", kReader)) {
        ReadKey(*scales, "X", mPlatformScale.x, kReader);
        ReadKey(*scales, "Y", mPlatformScale.y, kReader);
    }
}

void Wheel::ToJson(json& value) {
    value["Platforms number"] = mPlatformCount;
    value["Distance from center"] = static_cast<double>(mDistance);
    value["Rotation speed"] = static_cast<double>(mRotationSpeed);
    value["Scales"] = {{"X", static_cast<double>(mPlatformScale.x)}, {"Y", static_cast<double>(mPlatformScale.y)}};
}

} // namespace ZEL
