#include <vrk07/platform/display/Screen.h>

#include <vrk07/platform/display/HeadlessScreen.h>
#include <vrk07/platform/display/SdlScreen.h>
#include <vrk07/platform/ui/detail/WindowManager.h>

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

bool HasDisplay()
{
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

} // namespace

Screen::Kind Screen::DefaultKind()
{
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
    vrk::ui::WindowManager::Get().SetScreen(Installed().get());
    return Installed().get();
}

Screen* Screen::Current()
{
    return dynamic_cast<Screen*>(vrk::ui::WindowManager::Get().Screen());
}

int RunMessageLoop()
{
    vrk::ui::WindowManager& wm = vrk::ui::WindowManager::Get();
    MSG msg{};
    while (::GetMessage(&msg, nullptr, 0, 0)) {
        if (!wm.PreTranslate(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
}

} // namespace vrk::display

std::unique_ptr<vrk::ui::ScreenPort> vrk::ui::MakeDefaultScreen()
{
    return vrk::display::Screen::CreateDefault();
}
