/*
 * Runs the graphics settings: the resolution label, the window's size and fullscreen mode, and the
 * two vsync marks. Start finds the text and the marks and derives the selection from the window's
 * width; after that, messages from the button manager and the language system drive the rest. The
 * label and the window size both follow mSelected, an index into mLabels and mSizes alike. The
 * vsync state itself lives in Graphics, and ShowMarks mirrors it.
 */
#include "Game/UI/ResolutionDisplay.h"

#include "Engine/App/Scene.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/MessageDispatcher.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/Window.h"
#include "Engine/Graphics/Components/TextRenderable.h"
#include "Engine/Graphics/Graphics.h"
#include "Game/UI/ButtonManager.h"
#include "Game/UI/Languages.h"
#include "Game/UI/MenuMessages.h"
#include "Platform/NativeWindow.h"

namespace ZEL {
namespace {

// Index of the middle one of the three spaces in each label: in "1280   720" the digits fill 0 to
// 3 and the spaces 4 to 6.
constexpr size_t kSignPlace = 5;
constexpr char16_t kMultiplicationSign = 0x00D7;

} // namespace

// The two lists are parallel, so an entry belongs at the same position in both; the index chosen
// in Start also relies on this order.
ResolutionDisplay::ResolutionDisplay()
    : mLabels{u"1280   720", u"1600   900", u"1920   1080"}, mSizes{{1280, 720}, {1600, 900}, {1920, 1080}} {}

void ResolutionDisplay::Initialize() {
    AddToSystem();
    for (std::u16string& label : mLabels)
        if (label.size() > kSignPlace)
            label[kSignPlace] = kMultiplicationSign;
}

void ResolutionDisplay::Start() {
    mText = mOwner ? mOwner->GetComp<TextRenderable>() : nullptr;
    // Cleared first, so a repeated Start that finds no marks does not keep pointers from the
    // earlier one.
    mVSyncOn = mVSyncOff = nullptr;
    // Without the page, its object or both of its children there are no marks to show.
    if (Space* page = GetSingleton<Scene>()->FindSpace("Graphics settings"))
        for (GameObject* object : page->mChildren)
            if (object->mName == "VSyncActive text") {
                if (object->mChildren.size() >= 2) {
                    mVSyncOn = object->mChildren[0];
                    mVSyncOff = object->mChildren[1];
                    // Both stay hidden until ShowMarks picks one, when the page appears or vsync
                    // is switched.
                    mVSyncOn->SetEnabled(false);
                    mVSyncOff->SetEnabled(false);
                }
                break;
            }
    const int width = GetSingleton<Window>()->mClientWidth;
    // Any width but 1600 or 1280 selects entry 2, so a client width of 1366 gives the 1920 label.
    mSelected = width == 1600 ? 1 : width == 1280 ? 0 : 2;
    ShowLabel();

    // The menus may start a scene's spaces again; one handler each is enough.
    if (mSubscribed)
        return;
    mSubscribed = true;
    ButtonManager* manager = GetSingleton<ButtonManager>();
    Dispatcher()->Subscribe(manager, this, &ResolutionDisplay::OnChangeResolution);
    Dispatcher()->Subscribe(manager, this, &ResolutionDisplay::OnFullscreenSet);
    Dispatcher()->Subscribe(manager, this, &ResolutionDisplay::OnVsyncSet);
    Dispatcher()->Subscribe(manager, this, &ResolutionDisplay::OnGraphicsSettingsAppear);
    Dispatcher()->Subscribe(GetSingleton<ZELLanguages>(), this, &ResolutionDisplay::OnChangeLanguage);
}

void ResolutionDisplay::Shutdown() {
    if (mSubscribed) {
        ButtonManager* manager = GetSingleton<ButtonManager>();
        Dispatcher()->Unsubscribe(manager, &ResolutionDisplay::OnChangeResolution);
        Dispatcher()->Unsubscribe(manager, &ResolutionDisplay::OnFullscreenSet);
        Dispatcher()->Unsubscribe(manager, &ResolutionDisplay::OnVsyncSet);
        Dispatcher()->Unsubscribe(manager, &ResolutionDisplay::OnGraphicsSettingsAppear);
        Dispatcher()->Unsubscribe(GetSingleton<ZELLanguages>(), &ResolutionDisplay::OnChangeLanguage);
        // Lets a later Start subscribe again.
        mSubscribed = false;
    }
    RemoveFromSystem();
}

void ResolutionDisplay::OnChangeResolution(changeResolution* message) {
    Window* window = GetSingleton<Window>();
    if (window->mFullscreen)
        window->SetFullscreen(false);
    const int32_t count = static_cast<int32_t>(mSizes.size());
    if (count == 0)
        return;
    // A null message counts as next. With three sizes, next from 2 gives 3 and wraps to 0;
    // previous from 0 gives -1 and wraps to 2.
    mSelected += message && message->mDirection != 0 ? -1 : 1;
    if (mSelected < 0)
        mSelected = count - 1;
    else if (mSelected >= count)
        mSelected = 0;
    ShowLabel();
    window->SetSize(mSizes[static_cast<size_t>(mSelected)].first, mSizes[static_cast<size_t>(mSelected)].second);
}

void ResolutionDisplay::OnFullscreenSet(fullscreenSet*) {
    Window* window = GetSingleton<Window>();
    // The selected size is applied before the toggle, whether fullscreen is being entered or left.
    if (mSelected >= 0 && mSelected < static_cast<int32_t>(mSizes.size()))
        window->SetSize(mSizes[static_cast<size_t>(mSelected)].first, mSizes[static_cast<size_t>(mSelected)].second);
    window->SetFullscreen(!window->mFullscreen);
}

void ResolutionDisplay::OnVsyncSet(vsyncSet*) {
    Graphics* graphics = GetSingleton<Graphics>();
    graphics->mVSync = !graphics->mVSync;
    // A driver that refuses the interval (a virtual display) keeps its own; the flag still goes
    // to the settings file.
    Platform::SetSwapInterval(graphics->mVSync ? 1 : 0);
    ShowMarks();
}

void ResolutionDisplay::OnGraphicsSettingsAppear(GraphicsSettingsAppear*) {
    ShowMarks();
}

void ResolutionDisplay::OnChangeLanguage(changeLanguage*) {
    // UpdateTexts has run before this message and overwrites the label if the language table holds
    // its identifier, so the label is written again.
    ShowLabel();
}

void ResolutionDisplay::ShowLabel() {
    if (mText && mSelected >= 0 && mSelected < static_cast<int32_t>(mLabels.size()))
        mText->SetText(mLabels[static_cast<size_t>(mSelected)], false);
}

void ResolutionDisplay::ShowMarks() {
    // Start sets both marks or neither; past this check exactly one of them ends up enabled.
    if (!mVSyncOn || !mVSyncOff)
        return;
    const bool on = GetSingleton<Graphics>()->mVSync;
    mVSyncOn->SetEnabled(on);
    mVSyncOff->SetEnabled(!on);
}

} // namespace ZEL
