/*
 * Writes text to an in-process copy and to any screen; reads ask the screen first, then fall back
 * to that copy.
 */
#include <vrk07/platform/ui/Clipboard.h>

#include <vrk07/platform/ui/detail/WindowManager.h>

namespace vrk::ui {

namespace {

std::string& InProcess()
{
    static std::string text;
    return text;
}

} // namespace

std::string Clipboard::GetText()
{
    std::string text;
    if (ScreenPort* s = WindowManager::Get().Screen())
        if (s->GetClipboardText(text))
            return text;
    return InProcess();
}

void Clipboard::SetText(std::string_view text)
{
    // Stored even with a screen, for when GetClipboardText fails.
    InProcess().assign(text);
    if (ScreenPort* s = WindowManager::Get().Screen())
        s->SetClipboardText(InProcess());
}

bool Clipboard::HasText()
{
    return !GetText().empty();
}

} // namespace vrk::ui
