/*
 * Asks the user a question in a message box and returns the ID of the chosen button.
 * ShowMessageBox tries its sources in order: the installed answerer, the environment variable,
 * then an SDL box. Without a display, or when SDL brings back no choice, the text goes to stderr
 * and a default is returned.
 */
#include "Platform/Boxes.h"

#include "Platform/Messages.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ZEL::Platform {
namespace {

BoxAnswerer gAnswerer;

// Gives the same answer as Enter or Escape would in the SDL box.
int DefaultAnswer(BoxButtons buttons) {
    return buttons == BoxButtons::Ok ? IDOK : IDIGNORE;
}

void PrintBox(const BoxRequest& request) {
    std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
    std::fflush(stderr);
}

// The answer named by BRAMBLEWAY_BOX_ANSWER, or 0 when it names none.
int AnswerFromEnvironment(BoxButtons buttons) {
    const char* answer = std::getenv("BRAMBLEWAY_BOX_ANSWER");
    if (!answer || !*answer)
        return 0;
    // With a single button the value does not matter, as long as it is not empty.
    if (buttons == BoxButtons::Ok)
        return IDOK;
    if (std::strcmp(answer, "abort") == 0)
        return IDABORT;
    if (std::strcmp(answer, "retry") == 0)
        return IDRETRY;
    // Other words count as ignore, and the comparison is exact, so "Retry" with a capital gives
    // IDIGNORE.
    return IDIGNORE;
}

} // namespace

// Passing an empty answerer brings back the environment and SDL paths, since ShowMessageBox tests
// it before the call.
void SetBoxAnswerer(BoxAnswerer answerer) {
    gAnswerer = std::move(answerer);
}

int ShowMessageBox(const std::string& text, const std::string& caption, BoxButtons buttons, BoxIcon icon) {
    BoxRequest request{caption, text, buttons, icon};
    if (gAnswerer)
        return gAnswerer(request);
    if (int answer = AnswerFromEnvironment(buttons)) {
        PrintBox(request);
        return answer;
    }

    SDL_MessageBoxButtonData okButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"},
    };
    SDL_MessageBoxButtonData ariButtons[] = {
        {0, IDABORT, "Abort"},
        {0, IDRETRY, "Retry"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDIGNORE, "Ignore"},
    };
    SDL_MessageBoxData data{};
    data.flags = icon == BoxIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    data.title = caption.c_str();
    data.message = text.c_str();
    if (buttons == BoxButtons::Ok) {
        data.numbuttons = 1;
        data.buttons = okButtons;
    } else {
        data.numbuttons = 3;
        data.buttons = ariButtons;
    }
    // Without a display nobody could answer: the box is printed and counts as the safe answer.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        PrintBox(request);
        return DefaultAnswer(buttons);
    }
    // SDL reports -1 for a box closed without a button, so that and the starting 0 both lead to
    // the default answer.
    int chosen = 0;
    if (SDL_ShowMessageBox(&data, &chosen) != 0 || chosen <= 0) {
        PrintBox(request);
        return DefaultAnswer(buttons);
    }
    return chosen;
}

} // namespace ZEL::Platform
