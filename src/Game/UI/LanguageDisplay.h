#pragma once
// The language page's display: the current language's name on its own object's text.
#include "Engine/Logic/LogicComp.h"

namespace ZEL {

class TextRenderable;
class changeLanguage;

class LanguageDisplay : public LogicComp {
public:
    ZEL_TYPE(LanguageDisplay, LogicComp)

    // Takes the object's text (nothing more without one), shows the name and listens for changes.
    void Start() override;
    // Stops listening, then leaves the logic system.
    void Shutdown() override;
    void Update() override {}

    void OnChangeLanguage(changeLanguage* message);

    // Borrowed from the object.
    TextRenderable* mText = nullptr;

private:
    void Show();

    bool mSubscribed = false;
};

} // namespace ZEL
