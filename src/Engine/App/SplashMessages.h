#pragma once
// The report that ends the splash screens: the intro screen's component sends it under the scene
// once its closing fade-out has ended, and the splash runner leaves its loop.
#include "Engine/Core/MessageDispatcher.h"

namespace ZEL {

class endOfIntro : public ZELMessage {
public:
    ZEL_TYPE(endOfIntro, ZELMessage)
};

} // namespace ZEL
