#pragma once
// Menu buttons that show their selection as an outline and name a space for the actions "Open a
// space" and "Open special space" to show: OutlineButtonComp outlines its sprite (the text of
// its first child on an object named "BackButton"), TextSpaceButtonComp the text of its first
// child.
#include "Game/UI/GenericButtonComp.h"

#include <string>

namespace ZEL {

class OutlineButtonComp : public GenericButtonComp {
public:
    ZEL_TYPE(OutlineButtonComp, GenericButtonComp)

    void Start() override;
    // The button's keys, then "space".
    void FromJson(const json& value) override;
    void ToJson(json& value) override;
    void OnSelect() override;
    void OnDeselect() override;

    std::string mSpaceName;
    // Borrowed; null leaves the looks unchanged.
    Renderable* mOutlineTarget = nullptr;
};

class TextSpaceButtonComp : public OutlineButtonComp {
public:
    ZEL_TYPE(TextSpaceButtonComp, OutlineButtonComp)

    // The plain button's binding, then the text; the outline target stays empty.
    void Start() override;
    void OnSelect() override;
    void OnDeselect() override;

    // Borrowed from the first child.
    TextRenderable* mText = nullptr;
};

} // namespace ZEL
