#pragma once
// A menu button that shows its selection as an outline around the text of its first child.
#include "Game/UI/GenericButtonComp.h"

namespace ZEL {

class TextButtonComp : public GenericButtonComp {
public:
    ZEL_TYPE(TextButtonComp, GenericButtonComp)

    void Start() override;
    void OnSelect() override;
    void OnDeselect() override;

    // Borrowed from the first child.
    TextRenderable* mText = nullptr;
};

} // namespace ZEL
