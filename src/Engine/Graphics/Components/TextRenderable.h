#pragma once
// A text on screen, kept in the graphics system's text table and translated by the language
// system. For now it only files itself there; the font, the glyphs and their drawing arrive
// with the text code.
#include "Engine/Graphics/Components/Renderable.h"

namespace ZEL {

class TextRenderable : public Renderable {
public:
    ZEL_TYPE(TextRenderable, Renderable)

    void AddToSystem() override;
    void RemoveFromSystem() override;
};

} // namespace ZEL
