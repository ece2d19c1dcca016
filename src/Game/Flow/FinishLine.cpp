/*
 * Turns the first touch by a player into a level change. The collision handler stores the winner
 * and stops that player, Update then runs the delay down frame by frame, and Win asks the scene
 * for the next screen and writes the result. The winner number drives all of it: while it is 0 the
 * delay stands still, and once it is set later touches are ignored.
 */
#include "Game/Flow/FinishLine.h"

#include "Engine/App/Scene.h"
#include "Engine/Audio/Emitter.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/FRC.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Physics/Collisions.h"
#include "Game/Player/Player.h"

namespace ZEL {

void FinishLine::Start() {
    // A level's spaces may start again; a second handler would see every touch twice.
    if (!mSubscribed && mOwner) {
        Dispatcher()->Subscribe(mOwner, this, &FinishLine::OnCollisionEnter);
        mSubscribed = true;
    }
    mEmitter = SetupLevelSound(mOwner, mSoundName, mSoundExtension);
}

void FinishLine::Shutdown() {
    if (mOwner)
        Dispatcher()->Unsubscribe(mOwner, &FinishLine::OnCollisionEnter);
    mSubscribed = false;
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void FinishLine::Update() {
    // The time only moves once a winner is known, so until then it keeps its starting 2.0 and the
    // test below fails. At 0.016 s a frame the wait is about 125 updates.
    if ((mWinner == 1 || mWinner == 2) && !mFinished && mTimeToFinish >= 0.0f)
        mTimeToFinish = static_cast<float>(mTimeToFinish - GetSingleton<FRC>()->mFrameTime);
    if (mTimeToFinish <= 0.0f && !mFinished) {
        Win();
        // Without this flag the time, still at or below zero, would run Win again in the next
        // update.
        mFinished = true;
    }
}

void FinishLine::OnCollisionEnter(collisionEnter* message) {
    if (mWinner != 0 || !message->otherObject)
        return;
    Player* player = message->otherObject->GetComp<Player>();
    if (!player)
        return;
    // One arm is a temporary, so the whole expression is a copy, and the reference keeps that copy
    // alive to the end of the function.
    const std::string& name = player->mOwner ? player->mOwner->mName : std::string();
    if (name == "player1")
        mWinner = 1;
    else if (name == "player2")
        mWinner = 2;
    PlaySound(mEmitter, mSoundName, 2.0f);
    player->mMoveForce = ZEVec2(0.0f, 0.0f);
}

void FinishLine::Win() {
    Scene* scene = GetSingleton<Scene>();
    scene->SetNextScene(kWinScreen, false);
    scene->ChangeScene();
    const json winner = {{"won", mWinner == 1 ? 1 : 2}};
    // The change goes ahead without the file: the win screen then shows the previous winner.
    WriteJsonFile(kWinnerFile, winner, -1, "the win screen keeps the winner it last had");
}

} // namespace ZEL
