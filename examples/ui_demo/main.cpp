// ui_demo: a frame with a scrolling pattern view and an edit control.
//
//   ui_demo [output-folder]
//
// Headless (the default without a display): a scripted session clicks into the edit control,
// types, scrolls the view with its bar and the wheel, and writes ui_demo_start.png and
// ui_demo_end.png. With a display (or VRK07_SCREEN=sdl) it runs live until the window is
// closed (or Ctrl+Q) and then writes ui_demo_live.png. Either way it prints a summary line:
//   text=<edit text> changes=<EN_CHANGE count> vscroll=<view position> hscroll=<...>
// Live, it also prints "ready" once its window has been painted and "ack <what>" after each
// piece of input it has handled ("ack focus edit", "ack change text=ab", "ack scrolled
// vscroll=20"), so that a program driving it waits for these instead of guessing.
#include "DemoWindows.h"

#include <vrk07/platform/display/HeadlessScreen.h>
#include <vrk07/platform/display/Screen.h>
#include <vrk07/platform/gdi/DC.h>

#include <cstdio>
#include <string>

namespace {

void Summary(demo::DemoFrame& frame, int vscroll, int hscroll)
{
    std::printf("text=%s changes=%d vscroll=%d hscroll=%d\n", frame.EditText().c_str(),
                frame.m_nChanges, vscroll, hscroll);
    std::fflush(stdout);
}

// The window as it is shown, to a PNG file.
bool SaveWindow(CWnd& wnd, const std::string& path)
{
    CRect rc;
    wnd.GetWindowRect(&rc);
    CDC image;
    return image.CreateImageDC(rc.Width(), rc.Height()) && wnd.PrintWindow(&image) &&
           image.SaveImage(path.c_str());
}

int Headless(const std::string& out)
{
    vrk::display::HeadlessScreen screen;
    demo::DemoFrame frame;
    if (!frame.Create(nullptr, "VRK07 UI demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      CRect(40, 40, 680, 460)))
        return 1;
    AfxSetMainWnd(&frame);
    screen.Pump();
    bool ok = screen.SavePng(&frame, out + "/ui_demo_start.png");
    screen.Click(&frame.m_edit, CPoint(5, 5));
    screen.TypeText("Hello, grid");
    screen.KeyPress(VK_HOME, MK_SHIFT);
    screen.TypeText("Bye");
    // Three presses on the down arrow of the view's vertical bar, one notch of the wheel.
    CRect win;
    frame.m_view.GetWindowRect(&win);
    for (int i = 0; i < 3; ++i)
        screen.ClickScreen(CPoint(win.right - 8, win.bottom - 1 - 16 - 8));
    screen.Click(&frame.m_view, CPoint(20, 20));
    screen.Wheel(&frame.m_view, CPoint(20, 20), -WHEEL_DELTA);
    ok = screen.SavePng(&frame, out + "/ui_demo_end.png") && ok;
    Summary(frame, frame.m_view.GetScrollPos(SB_VERT), frame.m_view.GetScrollPos(SB_HORZ));
    frame.DestroyWindow();
    return ok ? 0 : 1;
}

int Live(const std::string& out)
{
    demo::DemoFrame frame;
    if (!frame.Create(nullptr, "VRK07 UI demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      CRect(40, 40, 680, 460)))
        return 1;
    AfxSetMainWnd(&frame);
    frame.m_ack = [](const std::string& what) {
        std::printf("ack %s\n", what.c_str());
        std::fflush(stdout);
    };
    bool ready = false;
    int vscroll = 0, hscroll = 0;
    // The picture and positions are taken when the close request comes, before the frame goes.
    std::string shot = out + "/ui_demo_live.png";
    MSG msg{};
    while (::GetMessage(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_CLOSE && msg.hwnd == frame.m_hWnd) {
            vscroll = frame.m_view.GetScrollPos(SB_VERT);
            hscroll = frame.m_view.GetScrollPos(SB_HORZ);
            SaveWindow(frame, shot);
            Summary(frame, vscroll, hscroll);
        }
        if (!CWnd::WalkPreTranslateTree(frame.m_hWnd, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        if (!ready && msg.message == WM_PAINT && msg.hwnd == frame.m_hWnd) {
            ready = true;
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
    if (::IsWindow(frame.m_hWnd)) {
        // The loop ended without a close (no display after all): report what there is.
        SaveWindow(frame, shot);
        Summary(frame, frame.m_view.GetScrollPos(SB_VERT), frame.m_view.GetScrollPos(SB_HORZ));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out = argc > 1 ? argv[1] : ".";
    if (vrk::display::Screen::DefaultKind() == vrk::display::Screen::Kind::Headless)
        return Headless(out);
    return Live(out);
}
