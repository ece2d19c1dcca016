/*
 * A flag lets only the first update send the owner's announcement; later updates return at once.
 */
#include "Game/Flow/CameraSender.h"

#include "Engine/Core/GameObject.h"

namespace ZEL {

void CameraSender::Update() {
    if (mSent)
        return;
    spaceCamera announced;
    announced.mCamera = mOwner;
    Dispatcher()->SendMessage(mOwner ? mOwner->mSpace : nullptr, &announced);
    mSent = true;
}

} // namespace ZEL
