/*
 * Joins the parts of a player into one component. Input, contacts and messages of the space arrive
 * in handlers, many of which pass them on to the current state of the movement machine, while a
 * second machine deals with riding platforms. FromJson reads the settings and builds both
 * machines; Start then finds the sibling components, adds the character, subscribes and enters the
 * initial states; Shutdown removes the handlers again. FrameUpdate runs the timers and machines,
 * and LateUpdate stores the position that the next FrameUpdate measures from.
 */
#include "Game/Player/Player.h"

#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Audio/Emitter.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/ParticleEmitter.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Graphics/TextureAtlas.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Resources/ResourceManager.h"
#include "Game/Flow/Challenges.h"
#include "Game/Flow/Checkpoints.h"
#include "Game/GameKit.h"
#include "Game/Level/BouncingPlat.h"
#include "Game/Level/OutOfBounds.h"
#include "Game/Level/Spikes.h"
#include "Game/Level/Turret.h"
#include "Game/Player/AttachmentStates.h"
#include "Game/Player/Characters.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/PlayerStates.h"
#include "Game/Player/PotionController.h"
#include "Game/Player/ThrowAbleController.h"
#include "Game/UI/HUD.h"

#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>

namespace ZEL {
namespace {

const char* const kReader = "Player";
const char* const kSelectionsFile = "data/jsons/Selections.json";

// The stun every hazard gives.
constexpr float kHazardStun = 2.0f;

// The hazard handlers give this stun straight to the movement state instead of sending it, so no
// other listener hears of it.
StunZELMessage HazardStun(Player* player) {
    StunZELMessage stun;
    stun.mPlayerIndex = player->mPlayerIndex;
    stun.mPlayer = player;
    stun.mStunTime = kHazardStun;
    return stun;
}

float FrameSeconds() {
    return static_cast<float>(GetSingleton<FRC>()->mFrameTime);
}

} // namespace

// Changes type only when the object's entry holds a "Type" that fits 32 bits; every earlier exit
// leaves the caller's value as it was, which is what the reports say.
void ReadCharacterChoice(const std::string& objectName, int32_t& type) {
    // The leading "; " joins this text to a reason. The file reader gets it from the third
    // character on, where it has to stand alone.
    const std::string keeps = "; the player keeps character type " + std::to_string(type);
    // No file yet is a first game: nothing to say.
    const std::optional<json> read = ReadJsonFile(kSelectionsFile, keeps.substr(2), IfMissing::Silent);
    if (!read)
        return;
    JsonFileScope scope(kSelectionsFile);
    const json& selections = *read;
    auto entry = selections.is_object() ? selections.find(objectName) : selections.end();
    if (!selections.is_object() || entry == selections.end() || !entry->is_object()) {
        ReportJsonKey("selections", objectName.c_str(), ("is missing or not an object" + keeps).c_str());
        return;
    }
    auto chosen = entry->find("Type");
    bool fits = chosen != entry->end() && chosen->is_number_integer();
    int64_t value = 0;
    // Unsigned numbers are compared before the cast to int64_t: 18446744073709551615 would become
    // -1 there and pass the signed range check.
    if (fits && chosen->is_number_unsigned()) {
        const uint64_t u = chosen->get<uint64_t>();
        fits = u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
        value = static_cast<int64_t>(u);
    } else if (fits) {
        value = chosen->get<int64_t>();
        fits = value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
    }
    if (!fits) {
        ReportJsonKey(objectName.c_str(), "Type", ("is missing or not a 32-bit integer" + keeps).c_str());
        return;
    }
    type = static_cast<int32_t>(value);
}

// The destructor body runs before the members are destroyed, so the states go while the rest of
// the Player still exists.
Player::~Player() {
    mBrain.clear();
}

// Relative to the parent: while the player rides a platform this is its place on the platform, not
// in the world.
ZEVec2 Player::LocalPosition() const {
    if (!mTransform)
        return ZEVec2(0.0f, 0.0f);
    return ZEVec2(mTransform->mLocal.mPosition.x, mTransform->mLocal.mPosition.y);
}

ZELBoxCollider2D* Player::Collider() const {
    return mOwner ? mOwner->GetComp<ZELBoxCollider2D>() : nullptr;
}

// The pointer leads into mBrain and is good only until the vector is cleared or grows; an index
// past the end gives null.
Logic::StateMachine* Player::Machine(size_t index) {
    return index < mBrain.size() ? &mBrain[index] : nullptr;
}

Logic::State* Player::MovementState() const {
    return mBrain.empty() ? nullptr : mBrain[kMovement].mCurrentState;
}

// With no machine or no current state the message is dropped.
void Player::PassToMovementState(ZELMessage* message) {
    if (Logic::State* state = MovementState())
        state->HandleMessage(message);
}

LogicComp* Player::AddCharacter() {
    Factory* factory = GetSingleton<Factory>();
    LogicComp* character = nullptr;
    switch (mCharacterType) {
    case 0: character = factory->Create<mermaidComp>(); break;
    case 1: character = factory->Create<hanselComp>(); break;
    case 2: character = factory->Create<cpnHookComp>(); break;
    case 3: character = factory->Create<peterPanComp>(); break;
    case 4: character = factory->Create<seaWitchComp>(); break;
    case 5: character = factory->Create<whiteRabbitComp>(); break;
    case 6: character = factory->Create<redHoodComp>(); break;
    case 7: character = factory->Create<madHatComp>(); break;
    case 8: character = factory->Create<wolfComp>(); break;
    default:
        ReportComponent(this, "character type " + std::to_string(mCharacterType) +
                                  " is none of 0 to 8; the player is dressed as no character and has no skill");
        return nullptr;
    }
    if (!character || !mOwner) {
        // Nothing owns the new component yet, so it is freed here; deleting null does nothing.
        delete character;
        return nullptr;
    }
    mOwner->mComponents.push_back(character);
    // The owner has to be set before Initialize, because Dress reaches the collider, skeleton and
    // transform through it.
    character->mOwner = mOwner;
    character->Initialize();
    character->Start();
    return character;
}

// Files each handler under one of four senders: the controller, this Player, its object or its
// space. The looked-up pointers are stored because Shutdown must unsubscribe under the same ones.
// A handler added here needs its counterpart there.
void Player::Subscribe() {
    ZELMessageDispatcher* dispatcher = Dispatcher();
    // Without a controller the input handlers are filed under no sender and never called.
    mInputSender = mOwner ? mOwner->GetComp("inputController") : nullptr;
    mObjectSender = mOwner;
    mSpaceSender = mOwner ? mOwner->mSpace : nullptr;
    dispatcher->Subscribe(mInputSender, this, &Player::OnJump);
    dispatcher->Subscribe(mInputSender, this, &Player::ForwardToState<MoveRightZELMessage>);
    dispatcher->Subscribe(mInputSender, this, &Player::ForwardToState<MoveLeftZELMessage>);
    dispatcher->Subscribe(mInputSender, this, &Player::ForwardToState<SkillUseZELMessage>);
    // Stuns and grabs are meant for one player, so that Player itself is the key; hitboxComp sends
    // its grab this way.
    dispatcher->Subscribe(this, this, &Player::ForwardToState<StunZELMessage>);
    dispatcher->Subscribe(this, this, &Player::OnPlayerGrabbed);
    dispatcher->Subscribe(mObjectSender, this, &Player::OnSpikesTouched);
    dispatcher->Subscribe(mObjectSender, this, &Player::ForwardToState<BouncingPlatTouched>);
    dispatcher->Subscribe(mObjectSender, this, &Player::OnBulletTouched);
    dispatcher->Subscribe(mObjectSender, this, &Player::OnOutOfBounds);
    // Messages under the space reach every player subscribed to it, so these two handlers first
    // check whom the message concerns.
    dispatcher->Subscribe(mSpaceSender, this, &Player::OnGetPlayer);
    dispatcher->Subscribe(mSpaceSender, this, &Player::OnPowerUpUse);
    dispatcher->Subscribe(mObjectSender, this, &Player::OnCollisionEnter);
    mSubscribed = true;
}

void Player::Start() {
    mTransform = FindSibling<TransformComp>(this, "the player is neither placed, turned nor respawned");
    mBody = FindSibling<rigidbody>(this, "the player does not move");
    // Starting from the present place keeps the first displacement computed in FrameUpdate from
    // counting the distance to wherever the stored position was.
    if (mBody)
        mBody->mPrevPosition = LocalPosition();
    mJumpParticles = mOwner ? dynamic_cast<ParticleEmitter*>(mOwner->GetComp("ParticleEmitter")) : nullptr;
    mMoveForce.x = mBaseMoveForce.x;
    // The choice in the selections file replaces the "Character Type" that FromJson read, so this
    // has to come before AddCharacter.
    if (mOwner)
        ReadCharacterChoice(mOwner->mName, mCharacterType);
    mCharacter = AddCharacter();

    if (mOwner && !mOwner->GetComp("ChallengesComp")) {
        ChallengeFinish finish;
        finish.mChallengeName = "All Challenges";
        finish.mPlayer = this;
        finish.mSenderObject = mOwner;
        Dispatcher()->SendMessage(mOwner->mSpace, &finish);
    }

    Subscribe();

    // Follows AddCharacter, whose Dress resets the animation, so the listener is set on the
    // animation state that is left after the reset.
    mSkeleton = FindSibling<SkeletonAnimComp>(this, "the player shows no animation and its jumps do not rise");
    if (mSkeleton && mSkeleton->animation_state)
        mSkeleton->animation_state->setListener(this);
    mCheckpoints = FindSibling<checkpointComp>(this, "hazards put the player back at the origin");
    if (ZELBoxCollider2D* collider = FindSibling<ZELBoxCollider2D>(this, "the player touches nothing and rides no platform")) {
        if (!collider->mGroup)
            ReportComponent(this, "its box collider has no collision group; no moving platform is ridden");
    }

    // Comes after the lookups above, so the states entered here can use the transform, body and
    // skeleton.
    for (Logic::StateMachine& machine : mBrain)
        machine.Start();
    if (!mEmitter && mOwner)
        mEmitter = mOwner->GetComp<EmiterComp>();
}

void Player::Shutdown() {
    // The flag lets Shutdown run on a player that was never started, or run twice, without
    // touching handlers that are not there.
    if (mSubscribed) {
        ZELMessageDispatcher* dispatcher = Dispatcher();
        dispatcher->Unsubscribe(mInputSender, &Player::OnJump);
        dispatcher->Unsubscribe(mInputSender, &Player::ForwardToState<MoveRightZELMessage>);
        dispatcher->Unsubscribe(mInputSender, &Player::ForwardToState<MoveLeftZELMessage>);
        dispatcher->Unsubscribe(mInputSender, &Player::ForwardToState<SkillUseZELMessage>);
        dispatcher->Unsubscribe(this, &Player::ForwardToState<StunZELMessage>);
        dispatcher->Unsubscribe(this, &Player::OnPlayerGrabbed);
        dispatcher->Unsubscribe(mObjectSender, &Player::OnSpikesTouched);
        dispatcher->Unsubscribe(mObjectSender, &Player::ForwardToState<BouncingPlatTouched>);
        dispatcher->Unsubscribe(mObjectSender, &Player::OnBulletTouched);
        dispatcher->Unsubscribe(mObjectSender, &Player::OnOutOfBounds);
        dispatcher->Unsubscribe(mSpaceSender, &Player::OnGetPlayer);
        dispatcher->Unsubscribe(mSpaceSender, &Player::OnPowerUpUse);
        dispatcher->Unsubscribe(mObjectSender, &Player::OnCollisionEnter);
        mSubscribed = false;
    }
    Dispatcher()->RemoveSender(this);
    // The animation state would otherwise call a Player that may be gone before it.
    if (mSkeleton && mOwner && mOwner->GetComp<SkeletonAnimComp>() == mSkeleton && mSkeleton->animation_state)
        mSkeleton->animation_state->setListener(static_cast<spine::AnimationStateListenerObject*>(nullptr));
    RemoveFromSystem();
}

void Player::FrameUpdate() {
    // Sent from a frame update because players that had not yet subscribed would miss it if it
    // were sent from Start. The flag makes it a single announcement for each time it is set.
    if (mAnnouncePending) {
        mAnnouncePending = false;
        getPlayer announcement;
        announcement.mPlayerObject = mOwner;
        Dispatcher()->SendMessage(mOwner ? mOwner->mSpace : nullptr, &announcement);
    }
    if (mBody)
        mBody->mDisplacement = LocalPosition() - mBody->mPrevPosition;
    // Saves the position of the last LateUpdate before the next one overwrites it; the difference
    // of the two gives mDisplacement and the facing.
    mPrevPosition = mPosition;

    const float dt = FrameSeconds();
    // The cooldown counts up, and time beyond mAbilityCooldown is dropped, not carried into the
    // next one.
    if (!mAbilityReady) {
        mAbilityTime += dt;
        if (mAbilityTime >= mAbilityCooldown) {
            mAbilityReady = true;
            mAbilityTime = 0.0f;
        }
    }
    if (mPotionActive) {
        // The potion timer counts down and is refilled when it runs out, so the next potion finds
        // 3 s waiting. OnPowerUpUse leaves the timer alone, so a second potion taken meanwhile
        // does not prolong the first.
        mPotionTime -= dt;
        if (mPotionTime <= 0.0f) {
            mPotionTime = 3.0f;
            mPotionActive = false;
            mMoveForce = ZEVec2(0.5f, 0.0f);
        }
    }
    // In place: the states point at their machines.
    for (Logic::StateMachine& machine : mBrain)
        machine.Update();
}

void Player::LateUpdate() {
    mPosition = LocalPosition();
    if (mBody)
        mBody->mPrevPosition = mPosition;
    mDisplacement = mPosition - mPrevPosition;
    // An x displacement of exactly zero keeps the old facing, so a player standing still looks the
    // way it last went. Positions are local, so being carried by a platform does not turn the
    // rider.
    if (mDisplacement.x < 0.0f)
        mFacing = -1;
    else if (mDisplacement.x != 0.0f)
        mFacing = 1;
    if (mTransform) {
        // Taking the absolute value first makes the step repeatable: a scale of -1.3 becomes 1.3
        // when facing right and stays -1.3 when facing left.
        const float width = std::fabs(mTransform->mLocal.mScale.x);
        mTransform->mLocal.mScale.x = mFacing > 0 ? width : -width;
    }
}

void Player::OnJump(JumpZELMessage* message) {
    PassToMovementState(message);
    if (mJumpParticles)
        mJumpParticles->Emit(10);
}

void Player::OnPlayerGrabbed(PlayerGrabbedZELMessage* message) {
    PlaySound(mGrabbedSound);
    PassToMovementState(message);
}

// Unlike a bullet, spikes do not move the player at once: the flag makes OnAnimationEvent do so
// when the stun animation completes.
void Player::OnSpikesTouched(spikesTouched*) {
    mSpikeStun = true;
    StunZELMessage stun = HazardStun(this);
    PassToMovementState(&stun);
}

// The stun is handled before the move, so the movement state reacts while the player is still
// where it was hit.
void Player::OnBulletTouched(bulletTouched*) {
    StunZELMessage stun = HazardStun(this);
    PassToMovementState(&stun);
    PutAt(RespawnPoint());
}

void Player::OnOutOfBounds(outOfBounds* message) {
    StunZELMessage stun = HazardStun(this);
    PassToMovementState(&stun);
    GameObject* leader = message ? message->mLeading : nullptr;
    // Without a leading object, or when that has no transform, the player is stunned but stays
    // where it is.
    if (TransformComp* transform = leader ? leader->GetComp<TransformComp>() : nullptr)
        PutAt(transform->mLocal.mPosition);
}

// The player's own announcement comes back through the shared space, and the comparison with
// mOwner keeps it from becoming its own mOtherPlayer. With several others, the last one to
// announce itself is kept.
void Player::OnGetPlayer(getPlayer* message) {
    if (message && message->mPlayerObject && message->mPlayerObject != mOwner)
        mOtherPlayer = message->mPlayerObject->GetComp<Player>();
}

void Player::OnPowerUpUse(powerUpUse* message) {
    if (!message || message->mPlayerIndex != mPlayerIndex)
        return;
    // Set before the switch because DoubleJump returns at once unless a potion is active.
    mPotionActive = message->mActive;
    switch (message->mPotionType) {
    case 0:
        // The factor applies to the present force, so two active messages in a row with factor 0.5
        // take 0.5 to 0.25 and then to 0.125.
        mMoveForce = message->mActive ? mMoveForce * message->mFactor : ZEVec2(0.5f, 0.0f);
        break;
    case 1:
        mDoubleJumpArmed = true;
        DoubleJump();
        // DoubleJump has just set this flag; clearing it lets the next potion of this type jump
        // again.
        mDoubleJumpUsed = false;
        break;
    case 2:
        ThrowPotion(2, message->mSpriteName);
        break;
    default:
        break;
    }
}

// Needs an active potion, an armed jump and none used yet. It disarms itself at the end, so
// calling it again without a new potion does nothing.
void Player::DoubleJump() {
    if (!mPotionActive || !mDoubleJumpArmed || mDoubleJumpUsed)
        return;
    // Adds to the velocity the body already has, a fall included. With a jump force of 100, a
    // frame of 0.02 s and an inverse mass of 1 the gain is 100 * 50 * 1.5 * 0.02 * 0.016 = 2.4.
    if (mBody)
        mBody->mVelocity += mJumpForce * 50.0f * 1.5f * FrameSeconds() * 0.016f * mBody->mInvMass;
    if (Logic::StateMachine* movement = Machine(kMovement))
        movement->ChangeState("Jump");
    mCanJump = false;
    mDoubleJumpArmed = false;
    mDoubleJumpUsed = true;
}

namespace {

// The thrown object's group, which outlives every potion: members once added keep their flags.
CollisionGroup* ThrowGroup() {
    Collisions* collisions = GetSingleton<Collisions>();
    CollisionGroup* group = collisions->FindCollisionGroup("ThrowPotColgr");
    return group ? group : collisions->AddCollisionGroup("ThrowPotColgr");
}

// The index of the group's member of that name, added (as the first group of the name, without
// its ghost flag) when the group does not list one yet.
size_t MemberOf(CollisionGroup* group, const std::string& name) {
    for (size_t i = 0; i < group->mMembers.size(); ++i)
        if (group->mMembers[i]->mName == name)
            return i;
    group->mMembers.push_back(GetSingleton<Collisions>()->FindCollisionGroup(name.c_str()));
    // mGhost runs parallel to mMembers, one flag for each index, so both must grow together; the
    // resize leaves the earlier flags alone and gives the new member 0.
    group->mGhost.resize(group->mMembers.size(), 0);
    return group->mMembers.size() - 1;
}

} // namespace

// Builds the potion from the prefab or from bare components, then overrides its look, place, group
// and body, starts it, and only then gives it speed. The checks at the top come before the object
// is made, so a refused throw leaves nothing in the space.
void Player::ThrowPotion(int32_t potionType, const std::string& spriteName) {
    const ZELBoxCollider2D* own = Collider();
    if (!own || !own->mGroup) {
        // The potion would land on its own thrower the moment it appears.
        ReportComponent(this, std::string(own ? "its box collider has no collision group"
                                              : "the object has no ZELBoxCollider2D") +
                                  "; no potion is thrown");
        return;
    }
    PlaySound(mPotionThrowSound);
    GameObject* potion = AddSpaceObject(mOwner ? mOwner->mSpace : nullptr, "potion");
    if (!potion)
        return;
    if (ReadPrefab(potion, "SlowPotion")) {
        // Thrown potions are never picked up.
        potion->RemoveComp(potion->GetComp("potionController"));
    } else {
        // The fallback adds the same four components that the test below asks for.
        potion->AddComp<TransformComp>();
        potion->AddComp<rigidbody>();
        potion->AddComp<ZELBoxCollider2D>();
        potion->AddComp<Renderable>();
    }
    TransformComp* transform = potion->GetComp<TransformComp>();
    rigidbody* body = potion->GetComp<rigidbody>();
    ZELBoxCollider2D* box = potion->GetComp<ZELBoxCollider2D>();
    Renderable* sprite = potion->GetComp<Renderable>();
    // A prefab is free to leave components out, so the pointers are checked before use and the
    // half-built object is destroyed.
    if (!transform || !body || !box || !sprite) {
        DebugPrint("%s: prefab \"SlowPotion\" lacks one of TransformComp, rigidbody, ZELBoxCollider2D and Renderable; "
                   "%s throws nothing\n",
                   kPrefabFile, ComponentLabel(this).c_str());
        potion->mSpace->DestroyObject(potion);
        return;
    }

    // Filled in by hand before Initialize and Start, so the controller knows its owner and potion
    // type by then. If none can be made, the potion is still thrown.
    if (auto* thrown = GetSingleton<Factory>()->Create<ThrowAbleController>()) {
        potion->mComponents.push_back(thrown);
        thrown->mOwner = potion;
        thrown->mPotionType = potionType;
    }
    sprite->mTexture = nullptr;
    sprite->mAtlas = GetResource<TextureAtlas>(kCommonAtlas);
    sprite->mRegion = spriteName;
    transform->mLocal.mPosition = (mTransform ? mTransform->mLocal.mPosition : ZEVec3(0.0f, 0.0f, 0.0f)) +
                                  ZEVec3(0.0f, 1.0f, 0.0f);
    transform->mLocal.mScale = ZEVec2(0.5f, 0.5f);
    transform->mLocal.mRotation = 0.0f;

    CollisionGroup* group = ThrowGroup();
    box->mGroup = group;
    // The potion passes through its thrower, yet still reports the contact; it meets the other
    // players and the platforms. Whether it meets anything else is up to their own groups.
    const std::vector<CollisionGroup*> groups = GetSingleton<Collisions>()->mGroups;
    // Walks a copy of the list, so a change to the collision system's groups during the loop could
    // not invalidate it.
    for (const CollisionGroup* candidate : groups) {
        const std::string& name = candidate->mName;
        // The thrower's own group has to be tested first, because its name may also begin with
        // "Player". For a thrower in "Player1" that group gets the ghost flag, while "Player2" and
        // "Platform3" are only made members.
        if (name == own->mGroup->mName)
            group->mGhost[MemberOf(group, name)] = 1;
        else if (name.compare(0, 6, "Player") == 0 || name.compare(0, 8, "Platform") == 0)
            MemberOf(group, name);
    }
    body->mInvMass = 10.0f;
    body->mGravity = body->mInitialGravity = ZEVec2(0.0f, -1.0f);
    body->mDynamic = true;
    box->mIsStatic = false;

    potion->mTag = "Launch";
    potion->Initialize();
    potion->Start();

    ZEVec2 velocity = mThrowVelocity;
    // The stored throw velocity is for facing right and is mirrored on a copy, leaving
    // mThrowVelocity unchanged.
    if (mFacing == -1)
        velocity.x = -velocity.x;
    // Dividing by the frame rate scales the throw to one frame. An x of 300 at 60 frames a second
    // gives 5, and with the inverse mass of 10 set above the body gains 5 * 0.016 * 10 = 0.8.
    velocity = velocity / static_cast<float>(GetSingleton<FRC>()->mFrameRate);
    body->mVelocity += velocity * 0.016f * body->mInvMass;
}

// Updates the jump and wall flags from the contact normal, then handles tunnels and platforms, and
// last shows the contact to the current states of both machines.
void Player::OnCollisionEnter(collisionEnter* message) {
    if (!message)
        return;
    GameObject* other = message->otherObject;
    // Returning here also hides the camera trigger from the states, so it counts neither as floor
    // nor as wall.
    if (other && other->mName == "CameraTrigger")
        return;
    const Contact& contact = message->contact;
    const bool staticB = contact.colliderB && contact.colliderB->mIsStatic;
    const float angle = std::fabs(contact.normal.GetAngle());
    // Only a static collider with a downward normal gives the jump back. The angle bounds leave
    // out nearly horizontal normals: (0, -1) lies halfway between them and passes, while (1, 0) is
    // a wall and fails.
    if (angle > 0.1f && angle < 3.0415928f && contact.normal.y < 0.0f && staticB)
        mCanJump = true;
    if (staticB && contact.normal.y > -0.00001f && contact.normal.y < 0.00001f)
        mWallContact = true;

    const Logic::State* current = MovementState();
    if (other && other->mTag == "RotTunnel" && current && current->mName == "Fall") {
        // The machine cannot be null here, since its current state was just read.
        Machine(kMovement)->ChangeState("Idle");
        mCanJump = true;
    } else if (other && other->GetComp("MovablePlatform")) {
        const ZELBoxCollider2D* own = Collider();
        const bool playerGroup = own && own->mGroup && own->mGroup->mName.find("Player") != std::string::npos;
        // The normal must point almost straight down: (0, -1) attaches, (0.6, -0.8) does not.
        // mOnPlatform stops a player that already rides from being attached again.
        if (playerGroup && contact.normal.y <= -0.9f && !mOnPlatform) {
            Logic::StateMachine* attachment = Machine(kAttachment);
            if (attachment)
                attachment->ChangeState("Attached");
            // The requested state waits in mNextState, and its two objects have to be filled in
            // before the machine enters it, because Enter hangs one under the other. The cast
            // gives null when another state or none is waiting.
            if (auto* attached = attachment ? dynamic_cast<State_Attached*>(attachment->mNextState) : nullptr) {
                attached->mPlayerObject = mOwner;
                attached->mPlatformObject = other;
            } else {
                std::cout << "Oskel: Player: Coudn't cast mNextState into a State_Attached" << std::endl;
            }
        }
    }

    PassToMovementState(message);
    if (Logic::StateMachine* attachment = Machine(kAttachment); attachment && attachment->mCurrentState)
        attachment->mCurrentState->HandleMessage(message);
}

// Spine reports Complete at the end of each loop too, so the state and the flag or track name
// decide whether the event matters.
void Player::OnAnimationEvent(spine::AnimationState*, spine::EventType type, spine::TrackEntry*, spine::Event*) {
    if (type != spine::EventType_Complete)
        return;
    const Logic::State* current = MovementState();
    if (!current)
        return;
    const std::string& kind = current->GetType()->mName;
    // Ends the wind-up of a jump: the flag is cleared and the looping takeoff animation replaces
    // the anticipation, at normal speed.
    if (kind == "State_Jump" && TrackZeroName(mSkeleton) == "character_jump_anticipation") {
        mJumpAnticipation = false;
        StartAnimation(mSkeleton, "character_jump_takeoff", true);
        if (mSkeleton)
            mSkeleton->time_scale = 1.0f;
    }
    if (kind == "State_Stun" && mSpikeStun) {
        // Cleared so that a looping stun animation puts the player back once for each spike hit,
        // not after every loop.
        mSpikeStun = false;
        PutAt(RespawnPoint());
    }
}

void Player::PlaySound(const std::string& name) {
    ::ZEL::PlaySound(mEmitter, name, 2.0f);
}

// The comparison is exact, so mLastCheckpointX must be an unaltered copy of a checkpoint's mX. The
// first match in the list wins, and no match gives the origin.
ZEVec3 Player::RespawnPoint() const {
    if (mCheckpoints)
        for (const checkpointComp::Checkpoint& checkpoint : mCheckpoints->mCheckpoints)
            if (checkpoint.mX == mCheckpoints->mLastCheckpointX)
                return checkpoint.mSpawnPoint;
    return ZEVec3(0.0f, 0.0f, 0.0f);
}

// Takes a world point and converts it for a player that has a parent. Under an unrotated, unscaled
// parent at (10, 2), the point (13, 4) becomes the local position (3, 2). The world position is
// written as well, so it agrees at once.
void Player::PutAt(const ZEVec3& point) {
    if (!mTransform)
        return;
    mTransform->mWorld.mPosition = point;
    mTransform->mLocal.mPosition =
        mTransform->mParentTransform ? mTransform->mParentTransform->mWorld.InvMultVec(point) : point;
}

void Player::FromJson(const json& value) {
    ReadKey(value, "Player index", mPlayerIndex, kReader);
    // Drops the machines of an earlier read, so reading again replaces them instead of adding two
    // more.
    mBrain.clear();
    // The force in use follows the base value only when the key was read; otherwise both stay as
    // they are.
    if (ReadKey(value, "Move Force", mBaseMoveForce.x, kReader))
        mMoveForce.x = mBaseMoveForce.x;
    ReadKey(value, "Jump Force", mJumpForce.y, kReader);
    // An optional key: it is looked for first, so ReadKey is not called when it is absent. The two
    // audio names below are treated alike.
    if (value.is_object() && value.contains("air_time"))
        ReadKey(value, "air_time", mAirTime, kReader);
    ReadKey(value, "Character Type", mCharacterType, kReader);

    // Both machines are made before either is filled, because growing the vector later could move
    // a machine away from the states that point at it. They exist even when "Brain" is missing, so
    // Machine then returns an empty machine, not null.
    for (size_t i = 0; i < kMachines; ++i)
        mBrain.emplace_back();
    if (const json* brain = ReadArrayKey(value, "Brain", kReader)) {
        for (size_t i = 0; i < brain->size(); ++i) {
            if (i >= kMachines) {
                ReportJsonKey(kReader, "Brain",
                              ("holds " + std::to_string(brain->size()) +
                               " state machines; only the first two are read, the others are ignored")
                                  .c_str());
                break;
            }
            Logic::StateMachine& machine = mBrain[i];
            // The owner is set before the states are read and entered, so it is already known when
            // Start enters the first one.
            machine.SetOwner(this);
            machine.ReadJson((*brain)[i]);
            // Entered at once; Start enters the initial states again once the object is whole.
            machine.Start();
        }
    }

    if (value.is_object() && value.contains("Jump Audio Name"))
        ReadKey(value, "Jump Audio Name", mJumpSound, kReader);
    if (value.is_object() && value.contains("Potion Thrw Audio Name"))
        ReadKey(value, "Potion Thrw Audio Name", mPotionThrowSound, kReader);
}

// The key names have to match those in FromJson, or a saved player would not read its values back.
void Player::ToJson(json& value) {
    value["Player index"] = mPlayerIndex;
    value["Move Force"] = static_cast<double>(mMoveForce.x);
    value["Jump Force"] = static_cast<double>(mJumpForce.y);
    value["Character Type"] = mCharacterType;
    value["air_time"] = static_cast<double>(mAirTime);
    WriteBrain(value);
}

} // namespace ZEL
