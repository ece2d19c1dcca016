#pragma once
// Message boxes with a caption, a text and a set of buttons. Tests install an answerer,
// so no test ever waits on a box.
#include <functional>
#include <string>

namespace ZEL::Platform {

enum class BoxButtons { Ok, AbortRetryIgnore };
enum class BoxIcon { None, Error };

struct BoxRequest {
    std::string caption;
    std::string text;
    BoxButtons buttons = BoxButtons::Ok;
    BoxIcon icon = BoxIcon::None;
};

// Answers a box in place of the user; returns IDOK, IDABORT, IDRETRY or IDIGNORE.
using BoxAnswerer = std::function<int(const BoxRequest&)>;

// Installs an answerer; an empty one brings the real boxes back.
void SetBoxAnswerer(BoxAnswerer answerer);

// Shows the box and returns the button chosen. A box that cannot be shown (no display)
// is printed to standard error and answered with IDIGNORE (IDOK for an OK box).
// The environment variable BRAMBLEWAY_BOX_ANSWER (ok, abort, retry or ignore) answers
// every box of a process without showing it; whole-program tests set it.
int ShowMessageBox(const std::string& text, const std::string& caption, BoxButtons buttons,
                   BoxIcon icon = BoxIcon::None);

} // namespace ZEL::Platform
