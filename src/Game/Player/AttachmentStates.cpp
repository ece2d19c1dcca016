#include "Game/Player/AttachmentStates.h"

// The riding behaviour of these states arrives with the moving platforms.
