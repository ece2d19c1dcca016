#pragma once
// The intro splash scene's component and the message that ends the splash sequence.
#include "Engine/Core/MessageDispatcher.h"

namespace ZEL {

// Sent under the scene when the intro's closing fade-out has ended.
class endOfIntro : public ZELMessage {
public:
    ZEL_TYPE(endOfIntro, ZELMessage)
};

} // namespace ZEL
