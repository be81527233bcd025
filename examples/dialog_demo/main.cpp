// dialog_demo: a frame with a menu that opens a dialog holding every control and a two-page
// property sheet.
//
//   dialog_demo [output-folder]
//
// Headless (the default without a display) a scripted session opens the menu, fills in the
// dialog (typing, the spin button, a radio button, the check box, the colour combo box, the
// unit list and the font box's field), presses OK, switches the sheet's tabs, changes both pages
// and presses OK, writing a PNG of each state and a summary line of the exchanged values. With a
// display (or VRK07_SCREEN=sdl) it runs live until the frame is closed.
#include "DemoDialogs.h"

#include <vrk07/platform/display/HeadlessScreen.h>
#include <vrk07/platform/display/Screen.h>

#include <cstdio>
#include <string>

namespace {

using vrk::display::HeadlessScreen;

CPoint CenterOf(CWnd* pWnd, CWnd* pIn)
{
    CRect r;
    pWnd->GetWindowRect(&r);
    pIn->ScreenToClient(&r);
    return r.CenterPoint();
}

int Headless(const std::string& out)
{
    HeadlessScreen screen;
    demo::RegisterTemplates();
    demo::DemoFrame frame;
    if (!frame.Make())
        return 1;
    AfxSetMainWnd(&frame);
    screen.Pump();
    bool ok = screen.SavePng(&frame, out + "/dialog_demo_frame.png");

    // The menu, then the dialog.
    screen.Script([&] {
        ok = screen.SavePng(&frame, out + "/dialog_demo_menu.png") && ok;
        screen.KeyPress(VK_RETURN);
    });
    screen.Script([&] {
        demo::EveryControlDlg* d = frame.m_pDialog;
        ok = screen.SavePng(d, out + "/dialog_demo_dialog.png") && ok;
        screen.TypeText("Pipe 3"); // the name's text was selected
        CWnd* spin = d->GetDlgItem(demo::IDC_SPIN);
        CRect sr;
        spin->GetClientRect(&sr);
        screen.Click(spin, CPoint(sr.Width() / 2, 2));
        screen.Click(spin, CPoint(sr.Width() / 2, 2));
        screen.Click(d, CenterOf(d->GetDlgItem(demo::IDC_DASHED), d));
        screen.Click(d, CenterOf(d->GetDlgItem(demo::IDC_SMOOTH), d));
        screen.Click(d, CenterOf(d->GetDlgItem(demo::IDC_COLOR), d));
    });
    screen.Script([&] {
        demo::EveryControlDlg* d = frame.m_pDialog;
        ok = screen.SavePng(d, out + "/dialog_demo_combo.png") && ok;
        // The fourth colour of the dropped list.
        CRect cr;
        d->m_color.GetWindowRect(&cr);
        int h = d->m_color.GetItemHeight(0);
        screen.ClickScreen(CPoint(cr.left + 20, cr.bottom + 1 + 3 * h + h / 2));
    });
    screen.Script([&] {
        demo::EveryControlDlg* d = frame.m_pDialog;
        CRect item;
        d->m_units.GetItemRect(d->m_units.FindStringExact(-1, "METRIC"), &item);
        screen.Click(&d->m_units, item.CenterPoint());
        // The font box's button, then typing into its field: the list follows.
        CWnd* font = d->GetDlgItem(demo::IDC_FONT);
        CRect fr;
        font->GetClientRect(&fr);
        screen.Click(font, CPoint(fr.right - 4, fr.Height() / 2));
    });
    screen.Script([&] {
        demo::EveryControlDlg* d = frame.m_pDialog;
        CComboBox* font = static_cast<CComboBox*>(d->GetDlgItem(demo::IDC_FONT));
        font->SetEditSel(0, -1);
        screen.TypeText("Cou");
    });
    screen.Script([&] {
        ok = screen.SavePng(frame.m_pDialog, out + "/dialog_demo_font.png") && ok;
        screen.KeyPress(VK_RETURN); // takes "Courier" and closes the list
    });
    screen.Script([&] {
        ok = screen.SavePng(frame.m_pDialog, out + "/dialog_demo_filled.png") && ok;
        screen.KeyPress(VK_RETURN);
    });
    ::PostMessage(frame.m_hWnd, WM_SYSKEYDOWN, 'F', 0);
    screen.Pump();

    // The sheet.
    screen.Script([&] {
        ok = screen.SavePng(CWnd::GetActiveWindow(), out + "/dialog_demo_sheet_line.png") && ok;
        screen.TypeText("40");
        screen.KeyPress(VK_TAB, MK_CONTROL);
    });
    screen.Script([&] {
        ok = screen.SavePng(CWnd::GetActiveWindow(), out + "/dialog_demo_sheet_text.png") && ok;
        screen.Click(&frame.m_text,
                     CenterOf(frame.m_text.GetDlgItem(demo::IDC_BOLD), &frame.m_text));
        screen.KeyPress(VK_RETURN);
    });
    ::PostMessage(frame.m_hWnd, WM_COMMAND, demo::ID_FILE_SHEET, 0);
    screen.Pump();

    std::printf("dialog=%d %s\nsheet=%d width=%d smooth=%d title=%s bold=%d\n",
                frame.m_nDialogResult, frame.m_strLast.c_str(), frame.m_nSheetResult,
                frame.m_line.m_nWidth, frame.m_line.m_bSmooth,
                static_cast<const char*>(frame.m_text.m_strTitle), frame.m_text.m_bBold);
    std::fflush(stdout);
    frame.DestroyWindow();
    return ok ? 0 : 1;
}

// Live: "ready" once the frame has been painted, then "ack <what>" after each piece of input
// the program has handled, so a driver (xdotool) can wait for it instead of sleeping.
int Live()
{
    demo::RegisterTemplates();
    demo::DemoFrame frame;
    if (!frame.Make())
        return 1;
    AfxSetMainWnd(&frame);
    frame.m_ack = [](const std::string& what) {
        std::printf("ack %s\n", what.c_str());
        std::fflush(stdout);
    };
    bool ready = false;
    MSG msg{};
    while (::GetMessage(&msg, nullptr, 0, 0)) {
        if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        if (!ready && msg.message == WM_PAINT && msg.hwnd == frame.m_hWnd) {
            ready = true;
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
    std::printf("bye %d %s\n", frame.m_nDialogResult, frame.m_strLast.c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out = argc > 1 ? argv[1] : ".";
    if (vrk::display::Screen::DefaultKind() != vrk::display::Screen::Kind::Headless)
        return Live();
    return Headless(out);
}
