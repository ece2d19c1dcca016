// The classes of this folder that the factory knows from start-up.
#include "Game/GameTypes.h"
#include "Game/Player/AttachmentStates.h"
#include "Game/Player/Characters.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/InputController.h"
#include "Game/Player/Player.h"
#include "Game/Player/PlayerStates.h"
#include "Game/Player/PotionController.h"
#include "Game/Player/PotionSpawner.h"

namespace ZEL {

void ListPlayerTypes(GameTypeTable& table) {
    AddGameType<Player>(table);
    AddGameType<inputController>(table);
    AddGameType<hitboxComp>(table);
    // ThrowAbleController is left to the Player, which makes it with its first throw.
    AddGameType<potionController>(table);
    AddGameType<PotionSpawner>(table);
    // seaWitchComp and whiteRabbitComp are left to the Player, which makes them when first needed.
    AddGameType<mermaidComp>(table);
    AddGameType<hanselComp>(table);
    AddGameType<cpnHookComp>(table);
    AddGameType<peterPanComp>(table);
    AddGameType<redHoodComp>(table);
    AddGameType<madHatComp>(table);
    AddGameType<wolfComp>(table);
    AddGameType<Player::State_Idle>(table);
    AddGameType<Player::State_Move>(table);
    AddGameType<Player::State_Jump>(table);
    AddGameType<Player::State_Fall>(table);
    AddGameType<Player::State_Dash>(table);
    AddGameType<Player::State_Stun>(table);
    AddGameType<Player::State_Block>(table);
    AddGameType<Player::State_Grab>(table);
    AddGameType<Player::State_Attached>(table);
    AddGameType<Player::State_Intermediate>(table);
    AddGameType<Player::State_Detached>(table);
}

} // namespace ZEL
