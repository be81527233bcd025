// The only file that speaks SDL.
#include <vrk07/platform/display/SdlScreen.h>

#include <vrk07/platform/display/detail/X11Errors.h>

#include <vrk07/platform/core/Utf8.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/ui/Wnd.h>
#include <vrk07/platform/ui/detail/ScreenPort.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace vrk::display {

namespace {

namespace input = vrk::ui::screen_input;
using vrk::ui::TopLevelWindow;

// Decodes UTF-8 text from SDL into code points.
template <class F> void ForEachCodePoint(const char* s, F f)
{
    // A view of the caller's text, not a copy. The loop has no step of its own, as Utf8Decode
    // moves pos on.
    std::string_view text(s);
    for (size_t pos = 0; pos < text.size();)
        f(static_cast<UINT>(vrk::core::Utf8Decode(text, pos)));
}

// Leaves SDL entirely once nothing else of it is in use, so that what it started (D-Bus
// connections among others) is released too.
void Shutdown()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL counts the users of each subsystem, so another user of SDL in the program keeps it
    // running past this point. The hint has to be set before SDL_Quit, which is where SDL looks at
    // it.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_SetHint("SDL_SHUTDOWN_DBUS_ON_QUIT", "1");
        SDL_Quit();
    }
}

} // namespace

// The two maps are the two directions of one relation and must change together: windows serves
// calls from the window manager, byId serves events from SDL. The SDL_Window pointers are owned
// here as raw pointers, released in WindowDestroyed or in the screen's destructor.
struct SdlScreen::Impl
{
    std::unordered_map<HWND, SDL_Window*> windows;
    std::unordered_map<Uint32, HWND> byId;
    HWND resizing = nullptr; // a size change that came from SDL is not sent back to it

    // Null for an id not in the map, such as an event still queued for a window that has been
    // destroyed, or one for a window this screen did not make.
    HWND FromEvent(Uint32 id) const
    {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    }
    // SDL gives mouse positions relative to the window, the window manager wants them on the
    // screen. With a window at (100, 50), SDL's (5, 7) becomes (105, 57).
    POINT ScreenPoint(HWND h, int x, int y) const
    {
        auto w = TopLevelWindow::Of(h);
        if (!w)
            return POINT{x, y};
        CRect rc = w->Rect();
        return POINT{rc.left + x, rc.top + y};
    }
};

std::unique_ptr<SdlScreen> SdlScreen::Create()
{
    // A click that brings a window the focus is a click like any other, as on the classic
    // desktop. SDL otherwise drops a press it reads within a few milliseconds of the focus
    // change, which is what happens whenever the program is slow to read its events.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Each way out with null passes through Shutdown first, so a failed attempt leaves no video
    // system running when CreateDefault goes on to the headless screen.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Shutdown();
        return nullptr;
    }
    // SDL falls back to drivers that show nothing (offscreen, dummy); a screen of those is no
    // display. A driver named in SDL_VIDEODRIVER is taken as asked.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* forced = SDL_getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER=dummy the dummy driver is kept; the same driver reached by SDL's own
    // fallback is refused.
    bool real = driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
    if (!real && !(forced && *forced)) {
        Shutdown();
        return nullptr;
    }
    // Has to follow the start of the video system: the function only looks for an X library that
    // is already loaded, and SDL loads it while starting.
    if (driver && std::strcmp(driver, "x11") == 0)
        detail::TolerateWakeupsToDestroyedWindows();
    // Without this SDL may send no SDL_TEXTINPUT events, from which WaitForInput takes the
    // characters beyond ASCII.
    SDL_StartTextInput();
    // The constructor is private, so make_unique could not reach it.
    return std::unique_ptr<SdlScreen>(new SdlScreen);
}

SdlScreen::SdlScreen() : m_impl(std::make_unique<Impl>()) {}

// The native windows go first, while the video system they belong to still runs.
SdlScreen::~SdlScreen()
{
    for (auto& [h, w] : m_impl->windows)
        SDL_DestroyWindow(w);
    m_impl->windows.clear();
    Shutdown();
}

// The native window is made on the first show, not when the window itself is created; hiding keeps
// it for the next show. Hiding a window that was never shown does nothing.
void SdlScreen::WindowShown(HWND hWnd, bool bShown)
{
    auto top = TopLevelWindow::Of(hWnd);
    if (!top)
        return;
    auto it = m_impl->windows.find(hWnd);
    if (!bShown) {
        if (it != m_impl->windows.end())
            SDL_HideWindow(it->second);
        return;
    }
    if (it == m_impl->windows.end()) {
        Uint32 flags = SDL_WINDOW_SHOWN;
        DWORD style = top->Style();
        if (style & WS_THICKFRAME)
            flags |= SDL_WINDOW_RESIZABLE;
        // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is
        // compared: a window with WS_BORDER alone has no title bar and stays borderless.
        if ((style & WS_CAPTION) != WS_CAPTION)
            flags |= SDL_WINDOW_BORDERLESS;
        CRect rc = top->Rect();
        // An empty rectangle still gets a native window of 1 by 1.
        SDL_Window* w = SDL_CreateWindow(top->Text().c_str(), rc.left, rc.top,
                                         std::max(1, rc.Width()), std::max(1, rc.Height()), flags);
        // Nothing has been recorded yet, so the next show tries again.
        if (!w)
            return;
        // Taking the window's surface may make SDL create the window again (for a renderer
        // of its own); done now, the native window a program is shown is the one that stays.
        SDL_GetWindowSurface(w);
        m_impl->windows[hWnd] = w;
        m_impl->byId[SDL_GetWindowID(w)] = hWnd;
    } else {
        SDL_ShowWindow(it->second);
    }
    // A native window that was just made or shown again has no valid contents until the backing
    // surface is copied to it.
    top->RequestPresent();
}

// Carries a change made by the program to the native window. While WaitForInput is reporting a
// change that came from SDL, resizing names this window and the call is dropped, or the two sides
// would answer each other.
void SdlScreen::WindowMoved(HWND hWnd)
{
    auto it = m_impl->windows.find(hWnd);
    auto top = TopLevelWindow::Of(hWnd);
    if (it == m_impl->windows.end() || !top || m_impl->resizing == hWnd)
        return;
    CRect rc = top->Rect();
    SDL_SetWindowPosition(it->second, rc.left, rc.top);
    SDL_SetWindowSize(it->second, std::max(1, rc.Width()), std::max(1, rc.Height()));
}

void SdlScreen::WindowTextChanged(HWND hWnd)
{
    auto it = m_impl->windows.find(hWnd);
    auto top = TopLevelWindow::Of(hWnd);
    if (it != m_impl->windows.end() && top)
        SDL_SetWindowTitle(it->second, top->Text().c_str());
}

void SdlScreen::WindowDestroyed(HWND hWnd)
{
    auto it = m_impl->windows.find(hWnd);
    if (it == m_impl->windows.end())
        return;
    // The id must be read while the SDL window still exists, so byId is cleaned before the window
    // is destroyed.
    m_impl->byId.erase(SDL_GetWindowID(it->second));
    SDL_DestroyWindow(it->second);
    m_impl->windows.erase(it);
}

// Copies the whole backing surface on each call, without tracking which part changed. Does nothing
// for a window that has no native window yet; WindowShown asks for a present once there is one.
void SdlScreen::Present(HWND hWnd)
{
    auto it = m_impl->windows.find(hWnd);
    auto top = TopLevelWindow::Of(hWnd);
    vrk::gdi::ImageSurface* surface = top ? top->Surface() : nullptr;
    if (it == m_impl->windows.end() || !surface)
        return;
    // Fetched anew each time, because SDL invalidates a window's surface when the window is
    // resized.
    SDL_Surface* dst = SDL_GetWindowSurface(it->second);
    if (!dst)
        return;
    vrk::gdi::ImageSurface& img = *surface;
    // Drawing still pending has to reach the pixels before SDL reads them directly.
    img.Flush();
    // The backing pixels are 0x00RRGGBB words, which is SDL's XRGB8888.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(img.Data(), img.Width(), img.Height(), 32,
                                                          img.Stride(), SDL_PIXELFORMAT_RGB888);
    // src only wraps the backing pixels; freeing it leaves them alone. If the sizes differ for a
    // moment, the blit is clipped to the smaller area.
    if (src) {
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        SDL_FreeSurface(src);
    }
    SDL_UpdateWindowSurface(it->second);
}

// Runs of consecutive codes are converted by arithmetic, the rest by the table. WaitForInput drops
// a key that gives 0.
UINT SdlScreen::VirtualKey(int k)
{
    // SDL's letter codes are lower-case ASCII, virtual keys upper-case: 'c' gives 'A' + 2 = 'C'.
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<UINT>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<UINT>('0' + (k - SDLK_0));
    // Stops at F12, since SDL's codes for F13 and up do not follow on from it. F5 gives VK_F1 + 4
    // = VK_F5.
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return VK_F1 + static_cast<UINT>(k - SDLK_F1);
    switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    // Left and right modifiers share one code, so the receiver cannot tell them apart.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_PERIOD:
        return VK_OEM_PERIOD;
    case SDLK_COMMA:
        return VK_OEM_COMMA;
    case SDLK_MINUS:
        return VK_OEM_MINUS;
    // The key is named after its shifted character on a US keyboard.
    case SDLK_EQUALS:
        return VK_OEM_PLUS;
    case SDLK_SLASH:
        return VK_OEM_2;
    case SDLK_SEMICOLON:
        return VK_OEM_1;
    case SDLK_BACKQUOTE:
        return VK_OEM_3;
    case SDLK_LEFTBRACKET:
        return VK_OEM_4;
    case SDLK_BACKSLASH:
        return VK_OEM_5;
    case SDLK_RIGHTBRACKET:
        return VK_OEM_6;
    case SDLK_QUOTE:
        return VK_OEM_7;
    // SDL numbers keypad 0 after keypad 9, so it cannot join the run below, where keypad 3 gives
    // VK_NUMPAD1 + 2 = VK_NUMPAD3.
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_KP_1:
    case SDLK_KP_2:
    case SDLK_KP_3:
    case SDLK_KP_4:
    case SDLK_KP_5:
    case SDLK_KP_6:
    case SDLK_KP_7:
    case SDLK_KP_8:
    case SDLK_KP_9:
        return VK_NUMPAD1 + static_cast<UINT>(k - SDLK_KP_1);
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    default:
        return 0;
    }
}

// Returns true even when the wait ran out, because with real windows input can still come. A
// request for 1000 ms waits at most 250, one for 40 waits 40, and 0 only looks.
bool SdlScreen::WaitForInput(int nTimeoutMs)
{
    SDL_Event e;
    // Without timers a loop still wakes now and then, so nothing stalls on a lost event.
    int timeout = nTimeoutMs < 0 ? 250 : std::min(nTimeoutMs, 250);
    if (!SDL_WaitEventTimeout(&e, timeout))
        return true;
    // Handles everything already queued, not just the event that ended the wait.
    do {
        DWORD t = input::Now();
        switch (e.type) {
        case SDL_MOUSEMOTION: {
            HWND h = m_impl->FromEvent(e.motion.windowID);
            if (h)
                input::MouseMove(m_impl->ScreenPoint(h, e.motion.x, e.motion.y), t);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            HWND h = m_impl->FromEvent(e.button.windowID);
            // Further buttons, such as the side buttons of a mouse, become -1 and are dropped.
            int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            if (h && button >= 0) {
                POINT p = m_impl->ScreenPoint(h, e.button.x, e.button.y);
                // Moves the pointer to the spot first, so that the button message finds it where
                // the click happened even if no motion event came before.
                input::MouseMove(p, t);
                input::MouseButton(p, button, e.type == SDL_MOUSEBUTTONDOWN, t);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            int delta = e.wheel.y * WHEEL_DELTA;
            // A flipped wheel reports the opposite sign: y = -2 is first -2 * WHEEL_DELTA and is
            // then turned into +2 * WHEEL_DELTA.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                delta = -delta;
            // Purely sideways scrolling has y = 0 and sends nothing.
            if (delta)
                input::Wheel(input::CursorPos(), delta, t);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            UINT vk = VirtualKey(e.key.keysym.sym);
            if (vk)
                input::Key(vk, e.type == SDL_KEYDOWN, t);
            break;
        }
        case SDL_TEXTINPUT:
            // Plain characters come from the key-downs (TranslateMessage); the rest from here.
            ForEachCodePoint(e.text.text, [&](UINT cp) {
                // An é (0xE9) passes; an 'a' (0x61) is skipped, as it would otherwise arrive
                // twice.
                if (cp >= 0x80)
                    input::Char(cp, t);
            });
            break;
        case SDL_WINDOWEVENT: {
            HWND h = m_impl->FromEvent(e.window.windowID);
            auto top = TopLevelWindow::Of(h);
            if (!top)
                break;
            CRect now = top->Rect();
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                // Set only around Moved, which can lead back into WindowMoved. If it stayed set,
                // later moves made by the program would no longer reach the native window.
                m_impl->resizing = h;
                // data1 and data2 are the new size and the position is kept: a window at (100, 50)
                // resized to 640 by 480 becomes (100, 50, 740, 530).
                CRect rc(now.left, now.top, now.left + e.window.data1, now.top + e.window.data2);
                input::Moved(h, rc, true);
                m_impl->resizing = nullptr;
                break;
            }
            case SDL_WINDOWEVENT_MOVED: {
                m_impl->resizing = h;
                // Here data1 and data2 are the new position, and the size is kept.
                CRect rc(e.window.data1, e.window.data2, e.window.data1 + now.Width(),
                         e.window.data2 + now.Height());
                input::Moved(h, rc, false);
                m_impl->resizing = nullptr;
                break;
            }
            // Only posts the request; the native window stays until the window manager reports the
            // window destroyed.
            case SDL_WINDOWEVENT_CLOSE:
                ::PostMessage(h, WM_CLOSE, 0, 0);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                top->RequestPresent();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                input::Activated(h);
                break;
            default:
                break;
            }
            break;
        }
        default:
            break;
        }
    } while (SDL_PollEvent(&e));
    return true;
}

// True with an empty text means the desktop's clipboard was asked and has no text; false means it
// could not be read.
bool SdlScreen::GetClipboardText(std::string& text)
{
    text.clear();
    if (!SDL_HasClipboardText())
        return true; // the desktop's clipboard holds no text
    char* s = SDL_GetClipboardText();
    if (!s)
        return false;
    text = s;
    // SDL allocated the string, so SDL has to free it.
    SDL_free(s);
    return true;
}

bool SdlScreen::SetClipboardText(const std::string& text)
{
    return SDL_SetClipboardText(text.c_str()) == 0;
}

} // namespace vrk::display
