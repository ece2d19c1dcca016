#pragma once
// The renderable that draws a skeleton's attachments. For now it is the renderable's fields
// alone, so the factory can make it; its mesh and drawing arrive with the skeleton code.
#include "Engine/Graphics/Components/Renderable.h"

namespace ZEL {

class SkeletonRenderable : public Renderable {
public:
    ZEL_TYPE(SkeletonRenderable, Renderable)
};

} // namespace ZEL
