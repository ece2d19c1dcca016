#pragma once
// A particle emitter, filed and drawn as a renderable. For now it is the renderable's fields
// alone; the particles arrive with the emitter code.
#include "Engine/Graphics/Components/Renderable.h"

namespace ZEL {

class ParticleEmitter : public Renderable {
public:
    ZEL_TYPE(ParticleEmitter, Renderable)
};

} // namespace ZEL
