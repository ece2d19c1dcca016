#pragma once
// The component that makes a game object a playable character. It holds the player's tunables
// and bookkeeping; the behaviour lives in the two state machines of its "Brain": [0] movement
// (Idle, Move, Jump, Fall, Dash, Stun, Block, Grab), [1] riding moving platforms (Attached,
// Intermediate, Detached). It dresses its object as the chosen character, hears the input,
// hazard and potion messages and passes most of them to the current movement state, keeps the
// character facing its way, respawns it, plays its sounds and announces it with getPlayer.
#include "Engine/Animation/SpineData.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Logic/LogicComp.h"
#include "Engine/Math/Vector.h"
#include "Game/Player/InputController.h"

#include <cstdint>
#include <string>

namespace ZEL {

class GameObject;
class Space;
class TransformComp;
class rigidbody;
class ZELBoxCollider2D;
class SkeletonAnimComp;
class ParticleEmitter;
class EmiterComp;
class checkpointComp;
class collisionEnter;
class PlayerGrabbedZELMessage;
class spikesTouched;
class BouncingPlatTouched;
class bulletTouched;
class outOfBounds;
class powerUpUse;

// Sent once by each player, in its first frame, under its object's space: the other player and
// the level's objects learn the player objects from it.
class getPlayer : public ZELMessage {
public:
    ZEL_TYPE(getPlayer, ZELMessage)

    // The announcing player's object; borrowed.
    GameObject* mPlayerObject = nullptr;
};

// A stun of the given length: built by the hazard handlers and given to the current movement
// state directly, or sent by a blocking player under the touched player's Player.
class StunZELMessage : public InputMessage {
public:
    ZEL_TYPE(StunZELMessage, InputMessage)

    // Seconds.
    float mStunTime = 0.0f;
};

class Player : public LogicComp, public spine::AnimationStateListenerObject {
public:
    ZEL_TYPE(Player, LogicComp)

    class State_Idle;
    class State_Move;
    class State_Jump;
    class State_Fall;
    class State_Dash;
    class State_Stun;
    class State_Block;
    class State_Grab;
    class State_Attached;
    class State_Intermediate;
    class State_Detached;

    static constexpr size_t kMovement = 0;
    static constexpr size_t kAttachment = 1;
    static constexpr size_t kMachines = 2;

    // Frees the machines (and their states) while this object is still whole.
    ~Player() override;

    // Dresses the object as the chosen character, announces "All Challenges" when the object has
    // no challenges, subscribes its handlers, finds its parts and starts both machines. A part
    // the player needs and lacks is reported once here, and what needs it is skipped.
    void Start() override;
    // Unsubscribes the handlers of Start, drops those filed under the Player, leaves the system.
    void Shutdown() override;
    // Empty: the machines are stepped by FrameUpdate.
    void Update() override {}
    void FromJson(const json& value) override;
    void ToJson(json& value) override;
    // The announcement in the first frame, the ability and potion clocks, then both machines.
    void FrameUpdate() override;
    // After collisions: the frame's displacement and the facing that follows it.
    void LateUpdate() override;

    void callback(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                  spine::Event* event) override {
        OnAnimationEvent(state, type, entry, event);
    }
    // Completions on track 0: the end of a jump's anticipation, the end of a spike stun.
    void OnAnimationEvent(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                          spine::Event* event);

    // Plays every sound of the object's emitter with that file name.
    void PlaySound(const std::string& name);
    // Makes and throws a potion object; arrives with the potions.
    void ThrowPotion(int32_t potionType, const std::string& spriteName);
    // Performs the double jump when the double-jump potion allows it.
    void DoubleJump();

    // Message handlers, as Start subscribes them.
    void OnJump(JumpZELMessage* message);
    template <class M>
    void ForwardToState(M* message) {
        PassToMovementState(message);
    }
    void OnPlayerGrabbed(PlayerGrabbedZELMessage* message);
    void OnSpikesTouched(spikesTouched* message);
    void OnBulletTouched(bulletTouched* message);
    void OnOutOfBounds(outOfBounds* message);
    void OnGetPlayer(getPlayer* message);
    void OnPowerUpUse(powerUpUse* message);
    void OnCollisionEnter(collisionEnter* message);

    // The first checkpoint whose x is that of the last one passed, or the origin.
    ZEVec3 RespawnPoint() const;
    // Moves the object to the world point, whatever its parent.
    void PutAt(const ZEVec3& point);
    // The owner's local position (x, y); the origin without a transform.
    ZEVec2 LocalPosition() const;
    // The owner's box collider, or null.
    ZELBoxCollider2D* Collider() const;
    // The machine at that place of the Brain, or null.
    Logic::StateMachine* Machine(size_t index);
    // The current state of the movement machine, or null.
    Logic::State* MovementState() const;
    // Gives the message to the current movement state.
    void PassToMovementState(ZELMessage* message);

    ZEVec2 mPrevPosition;
    ZEVec2 mPosition;
    // How far the player moved in the last frame; the movement states read it.
    ZEVec2 mDisplacement;
    // +1 facing right, -1 facing left.
    int32_t mFacing = 1;
    std::string mPickUpSound = "cuando coges una pocion u objeto";
    ZEVec2 mBaseMoveForce = ZEVec2(50.0f, 0.0f);
    // What left and right input apply; while its x is 0 the Idle state ignores input.
    ZEVec2 mMoveForce = ZEVec2(50.0f, 0.0f);
    // Used only by the double jump.
    ZEVec2 mJumpForce = ZEVec2(0.0f, 1000.0f);
    ZEVec2 mThrowVelocity = ZEVec2(3000.0f, 1500.0f);
    // Seconds.
    float mAbilityCooldown = 5.0f;
    float mAbilityTime = 0.0f;
    bool mAbilityReady = true;
    // The next stun freezes the body, and its end puts the player back at its checkpoint.
    bool mSpikeStun = false;
    // Seconds from the start of a jump to its highest point.
    float mAirTime = 0.4375f;
    // Computed when a jump starts: the jump rises 2.3 units in mAirTime.
    float mJumpGravity = 0.0f;
    float mJumpSpeed = 0.0f;
    int32_t mPlayerIndex = 0;
    // 0 to 8; the chosen character replaces the file's at Start.
    int32_t mCharacterType = 0;
    // The object's; borrowed.
    rigidbody* mBody = nullptr;
    // Added at Start; owned by the object.
    LogicComp* mCharacter = nullptr;
    ZEVec2 mGrabPush = ZEVec2(15.0f, 7.0f);
    bool mAnnouncePending = true;
    bool mCanJump = false;
    bool mPotionActive = false;
    bool mDoubleJumpArmed = false;
    bool mDoubleJumpUsed = false;
    // Seconds left of the active potion.
    float mPotionTime = 3.0f;
    // Learnt from getPlayer; borrowed.
    Player* mOtherPlayer = nullptr;
    // The object's, each borrowed and each possibly absent.
    SkeletonAnimComp* mSkeleton = nullptr;
    ParticleEmitter* mJumpParticles = nullptr;
    checkpointComp* mCheckpoints = nullptr;
    bool mJumpAnticipation = false;
    bool mOnPlatform = false;
    // Below this horizontal displacement the Move state stops (three times it off a platform).
    float mIdleThreshold = 0.01f;
    bool mWallContact = false;
    EmiterComp* mEmitter = nullptr;
    std::string mJumpSound = "Jump";
    std::string mPotionThrowSound = "cuando coges una pocion u objeto";
    std::string mGrabbedSound = "Character Grabber (Slap)";
    std::string mDashSound = "Character Dash";
    // The object's transform; borrowed.
    TransformComp* mTransform = nullptr;

private:
    // The character component of mCharacterType, added, initialised and started; null (reported)
    // for a type outside 0 to 8.
    LogicComp* AddCharacter();
    void Subscribe();

    // The keys the input and space subscriptions were filed under, so Shutdown files them off.
    const void* mInputSender = nullptr;
    const void* mSpaceSender = nullptr;
    const void* mObjectSender = nullptr;
    bool mSubscribed = false;
};

// The character chosen for the object of that name in "data/jsons/Selections.json"; type is left
// alone when the file is missing, and also (reported) when it does not parse or holds no integer
// "Type" under the name.
void ReadCharacterChoice(const std::string& objectName, int32_t& type);

} // namespace ZEL
