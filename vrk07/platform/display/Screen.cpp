/*
 * Chooses between the SDL and the headless screen and connects the choice to the window manager. A
 * Screen never meets the window manager directly: a ScreenBridge stands between them and is what
 * SetScreen is given, so Current unwraps that bridge again. Install keeps its screen in a static
 * pointer, while MakeDefaultScreen hands out a bridge that owns its screen.
 */
#include <vrk07/platform/display/Screen.h>

#include <vrk07/platform/display/HeadlessScreen.h>
#include <vrk07/platform/display/SdlScreen.h>
#include <vrk07/platform/display/detail/ScreenBridge.h>
#include <vrk07/platform/ui/Wnd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vrk::display {

namespace {

std::unique_ptr<Screen>& Installed()
{
    static std::unique_ptr<Screen> screen;
    return screen;
}

// A variable that is set but empty counts as no display.
bool HasDisplay()
{
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

} // namespace

Screen::Screen() : m_bridge(std::make_unique<detail::ScreenBridge>(*this)) {}

Screen::~Screen() = default;

void Screen::WindowTextChanged(HWND) {}

bool Screen::GetClipboardText(std::string&)
{
    return false;
}

bool Screen::SetClipboardText(const std::string&)
{
    return false;
}

// Detaching clears the window manager's screen only while it is still this one, so a screen that
// was replaced does not unhook its successor.
void Screen::Attach(bool bAttach)
{
    if (bAttach)
        vrk::ui::SetScreen(m_bridge.get());
    else if (vrk::ui::CurrentScreen() == m_bridge.get())
        vrk::ui::SetScreen(nullptr);
}

Screen::Kind Screen::DefaultKind()
{
    // Other values, an empty one included, are ignored: VRK07_SCREEN=x11 ends in the HasDisplay
    // choice.
    const char* v = std::getenv("VRK07_SCREEN");
    if (v && std::strcmp(v, "headless") == 0)
        return Kind::Headless;
    if (v && std::strcmp(v, "sdl") == 0)
        return Kind::Sdl;
    return HasDisplay() ? Kind::Sdl : Kind::Headless;
}

std::unique_ptr<Screen> Screen::CreateDefault()
{
    if (DefaultKind() == Kind::Sdl) {
        if (auto sdl = SdlScreen::Create())
            return sdl;
        std::fprintf(stderr, "vrk07: no SDL display could be opened; running headless\n");
    }
    // A headless screen made here keeps the real clock: the program's own time goes on.
    return std::make_unique<HeadlessScreen>(false);
}

Screen* Screen::Install(std::unique_ptr<Screen> screen)
{
    Installed() = std::move(screen);
    vrk::ui::SetScreen(Installed() ? &detail::ScreenBridge::Of(*Installed()) : nullptr);
    return Installed().get();
}

Screen* Screen::Current()
{
    auto* bridge = dynamic_cast<detail::ScreenBridge*>(vrk::ui::CurrentScreen());
    return bridge ? bridge->Target() : nullptr;
}

int RunMessageLoop()
{
    MSG msg{};
    while (::GetMessage(&msg, nullptr, 0, 0)) {
        // A message the walk takes is neither translated nor dispatched.
        if (!CWnd::WalkPreTranslateTree(::GetAncestor(msg.hwnd, GA_ROOT), &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    // The loop can also end without WM_QUIT; wParam is then no exit code.
    return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
}

} // namespace vrk::display

std::unique_ptr<vrk::ui::ScreenPort> vrk::ui::MakeDefaultScreen()
{
    return std::make_unique<vrk::display::detail::ScreenBridge>(
        vrk::display::Screen::CreateDefault());
}
