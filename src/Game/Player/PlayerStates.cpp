/*
 * Carries out the movement states: each turns messages and elapsed time into changes of the
 * player's body, animation and flags, then asks the machine for the next state by name. Each Enter
 * calls TakePlayer first, because the shared rules and the other methods reach the player through
 * the pointer it sets. The rules answer true when a message is theirs, so handlers chain them and
 * stop at the first match. States share the Player's fields, chiefly mDisplacement for where it
 * really moved, mCanJump, mWallContact and mAbilityReady. Dash, Stun, Block and Grab alter the
 * body, the collider or the scene and undo it in Exit, so an early departure cleans up too.
 */
#include "Game/Player/PlayerStates.h"

#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Physics/Colliders.h"
#include "Engine/Physics/Collisions.h"
#include "Engine/Physics/Physics.h"
#include "Game/Flow/Puntuations.h"
#include "Game/GameKit.h"
#include "Game/Level/BouncingPlat.h"
#include "Game/Player/Characters.h"
#include "Game/Player/Hitbox.h"

#include <cmath>

namespace ZEL {
namespace {

// Game code changes a velocity by an impulse: the vector times 0.016 times the inverse mass.
void AddImpulse(rigidbody* body, const ZEVec2& impulse) {
    // With an inverse mass of 1, the default move force of 50 adds 0.8 to the velocity for each
    // message. The velocity is added to, not replaced, so repeated input builds up speed.
    if (body)
        body->mVelocity += impulse * 0.016f * body->mInvMass;
}

// Matches M and types derived from it; a null message gives false.
template <class M>
bool Is(ZELMessage* message) {
    return dynamic_cast<M*>(message) != nullptr;
}

// The skill state of each character type, in type order.
const char* const kSkillStates[] = {"Dash", "Block", "Grab", "Dash", "Block", "Grab", "Block", "Dash", "Grab"};

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared rules

void PlayerMoveState::TakePlayer() {
    // Leaves mPlayer null when the owner is not a Player, which is why the methods below test it
    // before use.
    mPlayer = dynamic_cast<Player*>(mOwner);
}

rigidbody* PlayerMoveState::Body() const {
    return mPlayer ? mPlayer->mBody : nullptr;
}

SkeletonAnimComp* PlayerMoveState::Skeleton() const {
    return mPlayer ? mPlayer->mSkeleton : nullptr;
}

void PlayerMoveState::Request(std::string_view name) {
    if (mMachine)
        mMachine->ChangeState(name);
}

// Consumes left and right input: true means the message was a move and has been applied. False
// also covers a state without a player, so callers go on to their other rules.
bool PlayerMoveState::MoveImpulse(ZELMessage* message) {
    if (!mPlayer)
        return false;
    if (Is<MoveLeftZELMessage>(message)) {
        AddImpulse(Body(), -mPlayer->mMoveForce);
        return true;
    }
    if (Is<MoveRightZELMessage>(message)) {
        AddImpulse(Body(), mPlayer->mMoveForce);
        return true;
    }
    return false;
}

// The duration must be written into the Stun state before the machine enters it, so it goes
// through mNextState while the change is pending. It is written only if this very call made the
// change pending; if another change was already waiting, that one keeps its own values.
void PlayerMoveState::RequestStun(float duration) {
    if (!mMachine)
        return;
    const bool wasPending = mMachine->mChangePending;
    mMachine->ChangeState("Stun");
    // A refused request leaves the stun that may already be under way as it was asked.
    auto* stun = dynamic_cast<Player::State_Stun*>(mMachine->mNextState);
    if (!wasPending && mMachine->mChangePending && stun)
        stun->mDuration = duration;
}

bool PlayerMoveState::StunRequest(ZELMessage* message) {
    auto* stun = dynamic_cast<StunZELMessage*>(message);
    if (!stun)
        return false;
    RequestStun(stun->mStunTime);
    return true;
}

// True for a grab message even without a player, so it is never offered to the next rule. The
// force is set whether or not the stun is accepted. With direction -1 and the default push the
// force is (-15, 7): left and slightly up.
bool PlayerMoveState::GrabbedRule(ZELMessage* message) {
    auto* grabbed = dynamic_cast<PlayerGrabbedZELMessage*>(message);
    if (!grabbed || !mPlayer)
        return grabbed != nullptr;
    RequestStun(2.0f);
    if (rigidbody* body = Body())
        body->mForce = ZEVec2(static_cast<float>(grabbed->mGrabDirection) * mPlayer->mGrabPush.x, mPlayer->mGrabPush.y);
    return true;
}

// Consumes each skill message, even when the ability is not ready or the type is out of range;
// then nothing is requested. Type 4, for example, asks for "Block". The table needs one entry per
// character type, and the names must match the machine's state names.
bool PlayerMoveState::SkillRule(ZELMessage* message) {
    if (!Is<SkillUseZELMessage>(message))
        return false;
    const int32_t type = mPlayer ? mPlayer->mCharacterType : -1;
    if (mPlayer && mPlayer->mAbilityReady && type >= 0 && type < static_cast<int32_t>(std::size(kSkillStates)))
        Request(kSkillStates[type]);
    return true;
}

// Clearing mCanJump at the request keeps Idle and Move from starting another jump until the flag
// is set again.
void PlayerMoveState::JumpStart() {
    Request("Jump");
    if (mPlayer)
        mPlayer->mCanJump = false;
}

// ---------------------------------------------------------------------------------------------
// Idle

void Player::State_Idle::Enter() {
    TakePlayer();
    StartAnimation(Skeleton(), "character_idle", true);
}

void Player::State_Idle::HandleMessage(ZELMessage* message) {
    if (!mPlayer)
        return;
    // During the count-down the move force is zero: the player stands and waits.
    const bool free = mPlayer->mMoveForce.x != 0.0f;
    // Input is swallowed while the move force is zero. Otherwise the impulse is given here as
    // well, so the message that starts the run also moves the player.
    if (Is<MoveLeftZELMessage>(message) || Is<MoveRightZELMessage>(message)) {
        if (free) {
            MoveImpulse(message);
            Request("Move");
        }
        return;
    }
    if (Is<JumpZELMessage>(message)) {
        if (free && mPlayer->mCanJump)
            JumpStart();
        return;
    }
    // A bouncing platform launches the player even while the move force is zero; only mCanJump is
    // asked.
    if (Is<BouncingPlatTouched>(message)) {
        if (mPlayer->mCanJump)
            JumpStart();
        return;
    }
    if (StunRequest(message) || GrabbedRule(message))
        return;
    if (free)
        SkillRule(message);
}

// ---------------------------------------------------------------------------------------------
// Move

void Player::State_Move::Enter() {
    TakePlayer();
    StartAnimation(Skeleton(), "character_run", true);
}

void Player::State_Move::Update() {
    if (!mPlayer)
        return;
    // With the default 0.01, a horizontal step of 0.02 keeps the run going on a platform but
    // counts as standing still off it, where the limit is 0.03.
    const float threshold = mPlayer->mIdleThreshold * (mPlayer->mOnPlatform ? 1.0f : 3.0f);
    const ZEVec2 moved = mPlayer->mDisplacement;
    if (-threshold < moved.x && moved.x < threshold) {
        // Pressing against a wall keeps the run going for as long as the wall is touched.
        const bool wall = mPlayer->mWallContact;
        // The contact is used up here, so it must be reported again before the next slow step, or
        // the player goes to Idle.
        mPlayer->mWallContact = false;
        if (!wall)
            Request("Idle");
    }
    rigidbody* body = Body();
    // Zero gravity rules out a fall, so downward movement alone is not enough to leave the run.
    if (moved.y <= -0.03f && body && body->mGravity.y != 0.0f)
        Request("Fall");
}

void Player::State_Move::HandleMessage(ZELMessage* message) {
    if (!mPlayer || MoveImpulse(message))
        return;
    if (Is<JumpZELMessage>(message) || Is<BouncingPlatTouched>(message)) {
        if (mPlayer->mCanJump)
            JumpStart();
        return;
    }
    if (!StunRequest(message) && !GrabbedRule(message))
        SkillRule(message);
}

// ---------------------------------------------------------------------------------------------
// Jump

void Player::State_Jump::Enter() {
    TakePlayer();
    // Gravity is switched off because Update writes the vertical speed itself; Exit puts it back.
    if (rigidbody* body = Body())
        body->mGravity = ZEVec2(0.0f, 0.0f);
    SkeletonAnimComp* skeleton = Skeleton();
    if (!mPlayer || !skeleton)
        return;
    // Follows from height = speed * time / 2 with a height of 2.3. For the default 0.4375 s the
    // speed is about 10.5 and the gravity about 24.0, so the speed reaches zero just as mAirTime
    // ends.
    mPlayer->mJumpGravity = 4.6f / (mPlayer->mAirTime * mPlayer->mAirTime);
    mPlayer->mJumpSpeed = 4.6f / mPlayer->mAirTime;
    StartAnimation(skeleton, "character_jump_anticipation", false);
    // Holds back the change to Fall in Update: at the start the displacement may still be that of
    // a player standing on the ground. The flag is lowered when the anticipation clip completes.
    mPlayer->mJumpAnticipation = true;
    skeleton->time_scale = 1.0f;
    mPlayer->PlaySound(mPlayer->mJumpSound);
}

void Player::State_Jump::Update() {
    if (!mPlayer)
        return;
    if (mPlayer->mDisplacement.y <= 0.0f && !mPlayer->mJumpAnticipation)
        Request("Fall");
    // Also in the step that asked for the fall: the rise is set until the state is left.
    if (rigidbody* body = Body())
        body->mVelocity.y = mPlayer->mJumpSpeed - mPlayer->mJumpGravity * mTimeInState;
}

void Player::State_Jump::Exit() {
    if (rigidbody* body = Body())
        body->mGravity = ZEVec2(0.0f, -1.0f);
}

void Player::State_Jump::HandleMessage(ZELMessage* message) {
    if (!MoveImpulse(message) && !StunRequest(message) && !GrabbedRule(message))
        SkillRule(message);
}

// ---------------------------------------------------------------------------------------------
// Fall

void Player::State_Fall::Enter() {
    TakePlayer();
    if (rigidbody* body = Body())
        body->mGravity = ZEVec2(0.0f, -1.0f);
    SkeletonAnimComp* skeleton = Skeleton();
    StartAnimation(skeleton, "character_jump_falling", true);
    if (skeleton)
        skeleton->time_scale = 1.0f;
}

// The fall lasts while the last displacement points down. After that, sideways movement leads to
// Move and none to Idle. Wall contact puts Idle off for one step, since a body held by a wall may
// stop without having landed; the flag is cleared so that only a fresh contact delays it again.
void Player::State_Fall::Update() {
    if (!mPlayer || mPlayer->mDisplacement.y < -0.00001f)
        return;
    if (std::fabs(mPlayer->mDisplacement.x) >= 0.00001f) {
        Request("Move");
        return;
    }
    const bool wall = mPlayer->mWallContact;
    mPlayer->mWallContact = false;
    if (!wall)
        Request("Idle");
}

void Player::State_Fall::HandleMessage(ZELMessage* message) {
    if (!StunRequest(message) && !MoveImpulse(message) && !GrabbedRule(message))
        SkillRule(message);
}

// ---------------------------------------------------------------------------------------------
// Dash

namespace {

// Copies the values a dash may disturb, so that they can be put back together. A field added here
// must be added to GiveValues as well.
Player::State_Dash::BodyValues ValuesOf(const rigidbody& body) {
    Player::State_Dash::BodyValues values;
    values.mPrevPosition = body.mPrevPosition;
    values.mDisplacement = body.mDisplacement;
    values.mVelocity = body.mVelocity;
    values.mForce = body.mForce;
    values.mGravity = body.mGravity;
    values.mInitialGravity = body.mInitialGravity;
    values.mInvMass = body.mInvMass;
    values.mDrag = body.mDrag;
    values.mDynamic = body.mDynamic;
    values.mLocalSpace = body.mLocalSpace;
    return values;
}

void GiveValues(const Player::State_Dash::BodyValues& values, rigidbody& body) {
    body.mPrevPosition = values.mPrevPosition;
    body.mDisplacement = values.mDisplacement;
    body.mVelocity = values.mVelocity;
    body.mForce = values.mForce;
    body.mGravity = values.mGravity;
    body.mInitialGravity = values.mInitialGravity;
    body.mInvMass = values.mInvMass;
    body.mDrag = values.mDrag;
    body.mDynamic = values.mDynamic;
    body.mLocalSpace = values.mLocalSpace;
}

} // namespace

// Overwrites velocity and force along with the rest, so anything meant to outlast the dash must be
// read before this call or applied after it. mRestored keeps Exit from doing it a second time.
void Player::State_Dash::Restore() {
    if (rigidbody* body = Body())
        GiveValues(mSavedBody, *body);
    mRestored = true;
}

void Player::State_Dash::Enter() {
    TakePlayer();
    if (!mPlayer)
        return;
    if (rigidbody* body = Body()) {
        // The copy has to be taken before drag, gravity and velocity are changed below, or the
        // dash values themselves would be restored.
        mSavedBody = ValuesOf(*body);
        mRestored = false;
        body->mDrag = 0.0f;
        body->mGravity = ZEVec2(0.0f, 0.0f);
        body->mVelocity = ZEVec2(0.0f, 0.0f);
        // A player that did not move sideways in the last frame dashes to the right, as zero
        // counts as positive.
        const float side = mPlayer->mDisplacement.x >= 0.0f ? 1.0f : -1.0f;
        AddImpulse(body, ZEVec2(mImpulse.x * side, mImpulse.y));
    }
    if (Skeleton()) {
        StartAnimation(Skeleton(), "character_dash", false);
        mPlayer->PlaySound(mPlayer->mDashSound);
    }
}

void Player::State_Dash::Update() {
    if (!mPlayer || mTimeInState < mDuration)
        return;
    rigidbody* body = Body();
    // Read before Restore replaces the velocity. A dash at 20 that began at 3 ends at 3 + 20 / 5 =
    // 7.
    const ZEVec2 kept = body ? body->mVelocity / 5.0f : ZEVec2(0.0f, 0.0f);
    Restore();
    if (body)
        body->mVelocity += kept;
    mPlayer->mAbilityReady = false;
    const Logic::State* before = mMachine ? mMachine->mPreviousState : nullptr;
    const std::string from = before ? before->mName : std::string();
    // Goes back to the state the dash interrupted: Jump or Fall by name, and Move for any other or
    // none. Going back to Jump runs its Enter again, with a new anticipation and sound.
    Request(from == "Jump" ? "Jump" : from == "Fall" ? "Fall" : "Move");
}

void Player::State_Dash::Exit() {
    if (!mRestored)
        Restore();
}

// Only a grab can interrupt a dash; input and stun messages are ignored. Restore comes before
// GrabbedRule because it would otherwise overwrite the pull just written to the force, and it also
// makes Exit leave that force alone.
void Player::State_Dash::HandleMessage(ZELMessage* message) {
    if (!mPlayer || !Is<PlayerGrabbedZELMessage>(message))
        return;
    Restore();
    mPlayer->mAbilityReady = false;
    GrabbedRule(message);
}

// ---------------------------------------------------------------------------------------------
// Stun

void Player::State_Stun::Enter() {
    TakePlayer();
    // Only the velocity is cleared; the force stays, so the pull set by GrabbedRule is not lost on
    // entry.
    if (rigidbody* body = Body())
        body->mVelocity = ZEVec2(0.0f, 0.0f);
    SkeletonAnimComp* skeleton = Skeleton();
    if (!mPlayer || !skeleton)
        return;
    StartAnimation(skeleton, "character_stun", false);
    if (mPlayer->mOwner && mPlayer->mOwner->GetComp<hanselComp>())
        skeleton->time_scale = 2.0f;
    int32_t& points = GetSingleton<Puntuations>()->mScores[mPlayer->mPlayerIndex];
    // A score of 0 is left at 0, while 30 becomes 15.
    if (points != 0)
        points -= 15;
    if (mPlayer->mSpikeStun) {
        // The player hangs still and other bodies pass through it until it is put back.
        if (rigidbody* body = Body())
            body->mDynamic = false;
        if (ZELBoxCollider2D* collider = mPlayer->Collider())
            collider->mIsGhost = true;
    }
    // Comes last so that type 3 gets this speed whatever was set above.
    if (mPlayer->mCharacterType == 3)
        skeleton->time_scale = 1.3f;
}

void Player::State_Stun::Update() {
    if (mTimeInState >= mDuration)
        Request("Idle");
}

// Undoes the spike stun's freeze without asking whether there was one, so each stun ends with a
// solid, dynamic body at rest and the normal animation speed.
void Player::State_Stun::Exit() {
    if (rigidbody* body = Body()) {
        body->mDynamic = true;
        body->mVelocity = ZEVec2(0.0f, 0.0f);
        body->mForce = ZEVec2(0.0f, 0.0f);
    }
    if (SkeletonAnimComp* skeleton = Skeleton())
        skeleton->time_scale = 1.0f;
    if (ZELBoxCollider2D* collider = mPlayer ? mPlayer->Collider() : nullptr)
        collider->mIsGhost = false;
}

// Nothing but Idle may follow, so a second stun, a jump or a skill cannot cut this one short. The
// test uses the type name "State_Idle", not the name "Idle" that Request takes, so renaming the
// class would lock the player in the stun.
bool Player::State_Stun::CanTransition(Logic::State* target) {
    return target && target->GetType()->mName == "State_Idle";
}

// ---------------------------------------------------------------------------------------------
// Block

void Player::State_Block::Enter() {
    TakePlayer();
    // The grown collider is remembered so that Shrink undoes exactly one growth on that same
    // collider.
    mGrown = mPlayer ? mPlayer->Collider() : nullptr;
    if (mGrown) {
        mGrown->mOffset += ZEVec2(kOffsetGrowth, kOffsetGrowth);
        mGrown->mSize += ZEVec2(kSizeGrowth, kSizeGrowth);
    }
    StartAnimation(Skeleton(), "character_block", false);
}

// Runs from both Update and Exit; clearing mGrown makes the second call do nothing, so the box is
// not shrunk below its first size.
void Player::State_Block::Shrink() {
    if (!mGrown)
        return;
    mGrown->mOffset -= ZEVec2(kOffsetGrowth, kOffsetGrowth);
    mGrown->mSize -= ZEVec2(kSizeGrowth, kSizeGrowth);
    mGrown = nullptr;
}

void Player::State_Block::Update() {
    if (!mPlayer || mTimeInState < mDuration)
        return;
    // The ability is spent when the block has run its full time, and its clock starts again from
    // zero here.
    mPlayer->mAbilityReady = false;
    mPlayer->mAbilityTime = 0.0f;
    Shrink();
    Request("Idle");
}

void Player::State_Block::Exit() {
    Shrink();
}

void Player::State_Block::HandleMessage(ZELMessage* message) {
    // While blocking, contact with another player stuns that player, not this one. The message is
    // filed under the touched Player, so only its own subscription receives it. It lives on the
    // stack, so receivers must not keep the pointer.
    if (auto* contact = dynamic_cast<collisionEnter*>(message)) {
        Player* touched = contact->otherObject ? contact->otherObject->GetComp<Player>() : nullptr;
        if (!touched)
            return;
        StunZELMessage stun;
        stun.mPlayerIndex = touched->mPlayerIndex;
        stun.mPlayer = touched;
        stun.mStunTime = kBlockStun;
        Dispatcher()->SendMessage(touched, &stun);
        return;
    }
    GrabbedRule(message);
}

// ---------------------------------------------------------------------------------------------
// Grab

void Player::State_Grab::Enter() {
    // Stops the player and builds a ghost box beside it that carries the grab. The components are
    // all attached before Initialize and Start so that both reach them, and the box is disabled
    // afterwards until Update reaches the right moment of the clip.
    TakePlayer();
    mGrabPlayer = mPlayer;
    if (rigidbody* body = Body())
        body->mVelocity = ZEVec2(0.0f, 0.0f);
    GameObject* owner = mGrabPlayer ? mGrabPlayer->mOwner : nullptr;
    Space* space = owner ? owner->mSpace : nullptr;
    if (!owner || !space)
        return;

    Factory* factory = GetSingleton<Factory>();
    GameObject* hitbox = factory->Create<GameObject>();
    if (!hitbox)
        return;
    hitbox->mName = "hitbox";
    hitbox->mSpace = space;
    space->AddChild(hitbox, false);
    owner->AddChild(hitbox, false);
    mHitbox = hitbox;

    TransformComp* transform = hitbox->AddComp<TransformComp>();
    ZELBoxCollider2D* collider = hitbox->AddComp<ZELBoxCollider2D>();
    if (collider)
        collider->mIsGhost = true;
    hitbox->AddComp<rigidbody>();
    if (auto* grab = dynamic_cast<hitboxComp*>(factory->Create("hitboxComp"))) {
        // Created by name and attached by hand, so the owner has to be set here as well.
        hitbox->mComponents.push_back(grab);
        grab->mOwner = hitbox;
        // The grabbed player is pulled towards the grabber.
        grab->mGrabDirection = mGrabPlayer->mDisplacement.x >= 0.0f ? -1 : 1;
    }
    hitbox->Initialize();
    hitbox->Start();

    const TransformComp* own = mGrabPlayer->mTransform;
    // A player facing left has a negative scale, which brings the box closer on that side.
    const float scaleX = own ? own->mLocal.mScale.x : 1.0f;
    // Half the player's width plus half the box's. For a box 2 wide, scale 1 gives 1.5 and scale
    // -1 gives 0.5; at x = 10 the box is then centred at 11.5 on the right or 9.5 on the left.
    mHitboxOffset = ZEVec3(scaleX * 0.5f + mHitboxSize.x * 0.5f, 0.0f, 0.0f);
    if (collider)
        collider->mSize = mHitboxSize;
    const ZEVec3 position = own ? own->mLocal.mPosition : ZEVec3(0.0f, 0.0f, 0.0f);
    const ZEVec3 up(0.0f, 1.0f, 0.0f);
    const ZEVec3 point = mGrabPlayer->mDisplacement.x >= 0.0f ? position + mHitboxOffset + up : position - mHitboxOffset + up;
    if (transform) {
        transform->mWorld.mPosition = point;
        // The box is a child of the player, so the point is taken back through the player's world
        // transform to get its local position.
        transform->mLocal.mPosition = own ? own->mWorld.InvMultVec(point) : point;
    }
    hitbox->SetEnabled(false);
    StartAnimation(Skeleton(), "character_grab", false);
}

void Player::State_Grab::Update() {
    if (!mGrabPlayer)
        return;
    // The share of the grab clip that must pass before the box can catch anyone: in a clip of 1 s,
    // type 2 reaches out at 0.6 s and the other grabbers at 0.35 s.
    const float reach = mGrabPlayer->mCharacterType == 2 ? 0.6f : 0.35f;
    if (mHitbox && mTimeInState >= reach * TrackZeroDuration(Skeleton()))
        mHitbox->SetEnabled(true);
    if (mTimeInState < mDuration)
        return;
    mGrabPlayer->mAbilityReady = false;
    mGrabPlayer->mAbilityTime = 0.0f;
    RemoveHitbox();
    Request("Idle");
}

void Player::State_Grab::Exit() {
    RemoveHitbox();
}

// Called from Update and again from Exit, so the pointer is cleared first and the second call
// finds nothing. The box leaves its parent before the space destroys it, so the player does not
// keep a destroyed child.
void Player::State_Grab::RemoveHitbox() {
    GameObject* hitbox = mHitbox;
    mHitbox = nullptr;
    if (!hitbox)
        return;
    if (GameObject* owner = mGrabPlayer ? mGrabPlayer->mOwner : nullptr)
        owner->RemoveChild(hitbox);
    if (Space* space = hitbox->mSpace)
        space->DestroyObject(hitbox);
}

} // namespace ZEL
