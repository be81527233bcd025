// grid_demo: a spreadsheet-like grid of engineering data.
//
//   grid_demo [output-folder]
//
// Headless (the default without a display): a scripted session clicks a cell, types 2*3.5 and
// Enter into a number cell, extends a block with Shift+Down, scrolls down and right with the
// scroll bars and turns the wheel, writing grid_demo_<step>.png after each. With a display (or
// VRK07_SCREEN=sdl) it runs live until the window is closed (or Ctrl+Q), printing "ready ..."
// once it takes input, then each notification of the grid and each closing editor.
// Either way it ends with one line:
//   current=<row>,<col> text=<current cell text> scroll=<x>,<y> notes=<notification count>
#include "DemoGrid.h"

#include <vrk07/platform/display/HeadlessScreen.h>
#include <vrk07/platform/display/Screen.h>

#include <cstdio>
#include <string>

namespace {

void Summary(demo::DemoFrame& frame)
{
    CGridCtrl& g = frame.m_grid;
    const CPoint s = g.GetDeviceScrollPosition();
    std::printf("current=%d,%d text=%s scroll=%d,%d notes=%zu\n", g.GetRow(), g.GetCol(),
                static_cast<const char*>(g.GetText(0)), static_cast<int>(s.x),
                static_cast<int>(s.y), frame.m_log.size());
    std::fflush(stdout);
}

CPoint CellPoint(CGridCtrl& g, int row, int col)
{
    CRect rc = g.GetCell(row - 1, col - 1)->m_rcCell;
    g.DocToClient(rc);
    return rc.CenterPoint();
}

int Headless(const std::string& out)
{
    vrk::display::HeadlessScreen screen;
    demo::DemoFrame frame;
    if (!frame.Create(nullptr, "VRK07 grid demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      CRect(40, 40, 700, 440)))
        return 1;
    AfxSetMainWnd(&frame);
    screen.Pump();
    CGridCtrl& g = frame.m_grid;
    bool ok = true;
    auto shot = [&](const char* step) {
        screen.Pump();
        ok = screen.SavePng(&frame, out + "/grid_demo_" + step + ".png") && ok;
    };
    shot("start");
    screen.Click(&g, CellPoint(g, 5, 4));
    shot("click");
    // Typed at once: the first key opens the editor, the ones queued behind it go to it.
    screen.TypeText("2*3.5");
    shot("typing");
    screen.KeyPress(VK_RETURN);
    shot("enter");
    screen.Click(&g, CellPoint(g, 7, 3));
    for (int i = 0; i < 4; ++i)
        screen.KeyPress(VK_DOWN, MK_SHIFT);
    screen.Click(&g, CellPoint(g, 11, 5), MK_SHIFT);
    shot("range");
    for (int i = 0; i < 6; ++i)
        g.OnVScroll(SB_LINEDOWN, 0, nullptr);
    for (int i = 0; i < 2; ++i)
        g.OnHScroll(SB_LINEDOWN, 0, nullptr);
    shot("scrolled");
    g.SetFocus();
    screen.Wheel(&g, CPoint(200, 200), -WHEEL_DELTA);
    screen.Wheel(&g, CPoint(200, 200), -WHEEL_DELTA);
    shot("wheel");
    Summary(frame);
    frame.DestroyWindow();
    return ok ? 0 : 1;
}

int Live(const std::string& out)
{
    demo::DemoFrame frame;
    if (!frame.Create(nullptr, "VRK07 grid demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      CRect(40, 40, 700, 440)))
        return 1;
    AfxSetMainWnd(&frame);
    frame.m_grid.m_bEcho = true;
    frame.UpdateWindow();
    // Ready for input: whoever drives us waits for this line, which says where to click.
    const CPoint at = CellPoint(frame.m_grid, 5, 4);
    std::printf("ready cell=5,4 at=%d,%d\n", static_cast<int>(at.x), static_cast<int>(at.y));
    std::fflush(stdout);
    MSG msg{};
    while (::GetMessage(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_CLOSE && msg.hwnd == frame.m_hWnd)
            Summary(frame);
        if (!CWnd::WalkPreTranslateTree(frame.m_hWnd, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    (void)out;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string out = argc > 1 ? argv[1] : ".";
    if (vrk::display::Screen::DefaultKind() == vrk::display::Screen::Kind::Headless)
        return Headless(out);
    return Live(out);
}
