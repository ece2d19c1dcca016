/*
 * Composes world transforms down the tree and maintains the links between parent and child as
 * objects are attached, detached or deleted. Transforms without a parent link enter their space's
 * root list, from which a pass calls Update; each one sets its own world before its children read
 * it. Attaching and detaching take positions from the worlds of the last pass, so a local move
 * made since then is not yet seen by them.
 */
#include "Engine/Core/TransformComp.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Space.h"

#include <algorithm>

namespace ZEL {

TransformComp::~TransformComp() {
    // A child may already hang under another transform, so only links that still point here are
    // cleared.
    for (TransformComp* child : mChildTransforms)
        if (child->mParentTransform == this)
            child->mParentTransform = nullptr;
    // Initialize links a child to its parent object's transform without listing it here.
    if (mOwner) {
        for (GameObject* childObject : mOwner->mChildren)
            if (TransformComp* child = childObject ? childObject->GetComp<TransformComp>() : nullptr;
                child && child->mParentTransform == this)
                child->mParentTransform = nullptr;
    }
    if (mParentTransform) {
        auto& siblings = mParentTransform->mChildTransforms;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TransformComp::AddToSystem() {
    if (mParentTransform || !mOwner || !mOwner->mSpace)
        return;
    mOwner->mSpace->mRootTransforms.push_back(this);
}

void TransformComp::RemoveFromSystem() {
    // Removing from the list does nothing when this transform is not in it, so one that never was
    // a root may come here too.
    if (mOwner && mOwner->mSpace)
        mOwner->mSpace->mRootTransforms.remove(this);
}

void TransformComp::Initialize() {
    AddToSystem();
    if (mOwner && mOwner->mParent)
        mParentTransform = mOwner->mParent->GetComp<TransformComp>();
    if (mOwner) {
        for (size_t i = 0; i < mOwner->mChildren.size(); ++i)
            AttachChild(mOwner->mChildren[i], false);
    }
}

void TransformComp::Update() {
    mWorld = mParentTransform ? mParentTransform->mWorld.Concat(mLocal) : mLocal;
    for (size_t i = 0; i < mChildTransforms.size(); ++i)
        mChildTransforms[i]->Update();
}

void TransformComp::AttachChild(GameObject* child, bool keepLocal) {
    if (!child)
        return;
    for (TransformComp* existing : mChildTransforms)
        if (existing->mOwner == child)
            return;
    TransformComp* childTransform = child->GetComp<TransformComp>();
    // A transform attached to itself would make Update recurse without end.
    if (!childTransform || childTransform == this)
        return;
    // A transform listed under two parents would be left dangling in one of them when it is deleted.
    if (TransformComp* previous = childTransform->mParentTransform; previous && previous != this) {
        auto& siblings = previous->mChildTransforms;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), childTransform), siblings.end());
    }
    // The link is set before the conversion because SetWorldRotation reads it: without a parent it
    // would store the world angle as the local one.
    childTransform->mParentTransform = this;
    if (!keepLocal) {
        childTransform->mLocal.mPosition = mWorld.InvMultVec(childTransform->mWorld.mPosition);
        Transform scaleOnly(ZEVec3(0.0f, 0.0f, 0.0f), childTransform->mWorld.mScale, 0.0f);
        childTransform->mLocal.mScale = mWorld.InverseConcat(scaleOnly).mScale;
        childTransform->SetWorldRotation(childTransform->mWorld.mRotation);
    }
    mChildTransforms.push_back(childTransform);
}

void TransformComp::DetachChild(GameObject* child) {
    if (!child)
        return;
    TransformComp* childTransform = child->GetComp<TransformComp>();
    if (!childTransform)
        return;
    // The link goes even when another transform lists the child; that list must then lose it too.
    if (TransformComp* previous = childTransform->mParentTransform; previous && previous != this) {
        auto& siblings = previous->mChildTransforms;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), childTransform), siblings.end());
    }
    childTransform->mParentTransform = nullptr;
    auto it = std::find(mChildTransforms.begin(), mChildTransforms.end(), childTransform);
    // A child that was linked here but not listed, as Initialize can leave it, loses only its
    // link; its local values stay as they were.
    if (it == mChildTransforms.end())
        return;
    // The scale takes in this transform's local scale, so 2 here and 3 on the child leave 6, while
    // the position is copied from the child's last world position.
    childTransform->mLocal.mScale = ZEVec2(mLocal.mScale.x * childTransform->mLocal.mScale.x,
                                           childTransform->mLocal.mScale.y * mLocal.mScale.y);
    childTransform->mLocal.mPosition = childTransform->mWorld.mPosition;
    mChildTransforms.erase(it);
}

void TransformComp::SetWorldRotation(float angle) {
    if (!mParentTransform) {
        mLocal.mRotation = angle;
        return;
    }
    // Zero position and unit scale leave only the angle to be carried into the parent's space, as
    // of the parent's last world transform.
    Transform rotationOnly(ZEVec3(0.0f, 0.0f, 0.0f), ZEVec2(1.0f, 1.0f), angle);
    mLocal.mRotation = mParentTransform->mWorld.InverseConcat(rotationOnly).mRotation;
}

void TransformComp::FromJson(const json& value) {
    const char* owner = "TransformComp";
    // ToJson writes the key with this same spelling; changing one side alone would leave saved
    // positions unread.
    ReadKey(value, "Postion", mLocal.mPosition, owner);
    ReadKey(value, "Scale", mLocal.mScale, owner);
    ReadKey(value, "Rotation", mLocal.mRotation, owner);
}

void TransformComp::ToJson(json& value) {
    value["Postion"] = ZEL::ToJson(mLocal.mPosition);
    value["Scale"] = ZEL::ToJson(mLocal.mScale);
    value["Rotation"] = mLocal.mRotation;
}

} // namespace ZEL
