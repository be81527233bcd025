// An outside program linked against the static archive: the window system's set-up (the
// message box as AfxMessageBox's handler, the screen) must be there without relying on static
// initialisers. A scripted key answers the box; only the window system's box knows it.
#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/platform/display/HeadlessScreen.h>
#include <vrk07/platform/ui/FrameWnd.h>

#include <cstdio>

int main()
{
    vrk::display::HeadlessScreen screen;
    CFrameWnd frame;
    if (!frame.Create(nullptr, "static", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 100)))
        return 2;
    screen.Script([&] { screen.KeyPress('N'); });
    // Without the window system's box, AfxMessageBox would answer with the default (IDYES).
    int answer = AfxMessageBox("Go on?", MB_YESNO);
    std::printf("answer=%d\n", answer);
    frame.DestroyWindow();
    return answer == IDNO ? 0 : 1;
}
