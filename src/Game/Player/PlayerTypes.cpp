// The classes of this folder that the factory knows from start-up.
#include "Game/GameTypes.h"

namespace ZEL {

void ListPlayerTypes(GameTypeTable& table) {
    (void)table;
}

} // namespace ZEL
