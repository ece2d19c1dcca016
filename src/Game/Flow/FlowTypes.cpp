// The classes of this folder that the factory knows from start-up.
#include "Game/Flow/CameraController.h"
#include "Game/Flow/CameraSender.h"
#include "Game/Flow/CameraTrigger.h"
#include "Game/Flow/Challenges.h"
#include "Game/Flow/Checkpoints.h"
#include "Game/Flow/CountDown.h"
#include "Game/Flow/FinishLine.h"
#include "Game/Flow/ParallaxComponent.h"
#include "Game/Flow/PickUpCh.h"
#include "Game/Flow/PointPathCh.h"
#include "Game/GameTypes.h"

namespace ZEL {

// Fills the caller's table with one entry per class; a new class needs its header above and a line
// here. The base B_Challenge is listed beside PickUpCh and PointPathCh, which derive from it. The
// message PickUpCollected and the score table Puntuations have no entry.
void ListFlowTypes(GameTypeTable& table) {
    AddGameType<checkpointComp>(table);
    AddGameType<cameraController>(table);
    AddGameType<CameraTrigger>(table);
    AddGameType<FinishLine>(table);
    AddGameType<PointPathCh>(table);
    AddGameType<countDown>(table);
    AddGameType<parallaxComponent>(table);
    AddGameType<CameraSender>(table);
    AddGameType<ChallengesComp>(table);
    AddGameType<B_Challenge>(table);
    AddGameType<PickUpCh>(table);
    AddGameType<PickUpComp>(table);
}

} // namespace ZEL
