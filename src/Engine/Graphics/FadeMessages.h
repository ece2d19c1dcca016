#pragma once
// The reports of the screen and music fades, on which scene changes and the splash screens wait.
#include "Engine/Core/MessageDispatcher.h"

#include <cstdint>

namespace ZEL {

class endOfFadingOut : public ZELMessage {
public:
    ZEL_TYPE(endOfFadingOut, ZELMessage)
    explicit endOfFadingOut(int32_t which = 0) : mWhich(which) {}

    // 1 from the graphics system's screen fade, 2 from the audio system's music fade.
    int32_t mWhich;
};

class endOfFadingIn : public ZELMessage {
public:
    ZEL_TYPE(endOfFadingIn, ZELMessage)
};

} // namespace ZEL
