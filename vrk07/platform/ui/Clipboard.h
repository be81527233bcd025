// The clipboard's text, as cut, copy and paste of the controls use it. It lives behind the
// screen: a live screen (SDL) uses the desktop's clipboard; headless, and wherever the screen
// has none, the text is kept in this process.
#pragma once

#include <vrk07/platform/core/Api.h>

#include <string>
#include <string_view>

namespace vrk::ui {

class VRK07_API Clipboard
{
public:
    static std::string GetText();
    static void SetText(std::string_view text);
    // Whether there is text to paste.
    static bool HasText();
};

} // namespace vrk::ui
