// Menus: the model and its states, popups run from the keyboard and the mouse, the frame's
// menu bar, update handlers before a popup opens, accelerators, and the clipboard calls.
#include "DialogTesting.h"

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/Clipboard.h>
#include <vrk07/platform/ui/ClipboardApi.h>
#include <vrk07/platform/ui/FrameWnd.h>
#include <vrk07/platform/ui/Menu.h>
#include <vrk07/platform/ui/MessageMapMacros.h>

#include <cstring>
#include <string>
#include <vector>

using namespace uitest;

namespace {

// Checks the menu model by itself, then a frame's menu bar driven by posted and injected input,
// and after that popups, accelerators and the clipboard. CMenuFrame records the command ids its
// message map delivers, so a test queues input, pumps it and compares the record with what it
// expects. The MenuTest fixture builds the frame and its bar before a test and destroys the frame
// afterwards. Input for an open menu has to be queued before the menu opens, because control does
// not come back to the test until the menu closes.
constexpr UINT ID_OPEN = 201, ID_SAVE = 202, ID_GRID = 203, ID_EXIT = 204, ID_ABOUT = 301,
               ID_ZOOM = 302;

TEST_F(UiTest, MenuModelStatesAndStrings)
{
    CMenu bar, file, sub;
    ASSERT_TRUE(bar.CreateMenu());
    ASSERT_TRUE(file.CreatePopupMenu());
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, ID_ZOOM, "&Zoom");
    file.AppendMenu(MF_STRING, ID_OPEN, "&Open...\tCtrl+O");
    file.AppendMenu(MF_STRING | MF_GRAYED, ID_SAVE, "&Save");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING | MF_CHECKED, ID_GRID, "&Grid");
    // Detach gives up the handle, so the local CMenu's destructor cannot destroy a submenu that
    // now belongs to File.
    file.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "&View");
    ASSERT_TRUE(bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File"));
    EXPECT_FALSE(bar.AppendMenu(MF_POPUP, 12345, "bad")); // no such menu
    // The refused append left nothing behind: File is still the only item.
    EXPECT_EQ(bar.GetMenuItemCount(), 1u);
    CMenu* f = bar.GetSubMenu(0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetMenuItemCount(), 5u);
    EXPECT_EQ(f->GetMenuItemID(0), ID_OPEN);
    EXPECT_EQ(f->GetMenuItemID(2), 0u);                    // a separator
    EXPECT_EQ(f->GetMenuItemID(4), static_cast<UINT>(-1)); // a submenu
    EXPECT_EQ(f->GetMenuItemID(9), static_cast<UINT>(-1));
    EXPECT_EQ(bar.GetMenuState(ID_SAVE, MF_BYCOMMAND), MF_GRAYED); // found in the submenu
    EXPECT_EQ(f->GetMenuState(ID_GRID, MF_BYCOMMAND), MF_CHECKED);
    // For a submenu the item count sits above the low byte. View holds only Zoom, so the state is
    // MF_POPUP plus 1 << 8.
    EXPECT_EQ(f->GetMenuState(4, MF_BYPOSITION), MF_POPUP | (1u << 8));
    EXPECT_EQ(f->GetMenuState(999, MF_BYCOMMAND), static_cast<UINT>(-1));
    // The return value is the state before the call: checked from the append the first time,
    // unchecked from this very call the second time.
    EXPECT_EQ(f->CheckMenuItem(ID_GRID, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(f->CheckMenuItem(ID_GRID, MF_UNCHECKED), MF_UNCHECKED);
    EXPECT_EQ(f->EnableMenuItem(ID_SAVE, MF_ENABLED), MF_GRAYED);
    // Zoom sits one level down in View, so a search by command from File descends into submenus.
    // An id found nowhere gives -1.
    EXPECT_EQ(f->EnableMenuItem(ID_ZOOM, MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(f->EnableMenuItem(999, MF_GRAYED), static_cast<UINT>(-1));
    CString s;
    f->GetMenuString(ID_OPEN, s, MF_BYCOMMAND);
    EXPECT_EQ(s, "&Open...\tCtrl+O");
    char small[5];
    // Five bytes hold four characters and the terminator, so the text is cut to "&Ope" and the
    // count returned leaves the terminator out.
    EXPECT_EQ(f->GetMenuString(0, small, sizeof small, MF_BYPOSITION), 4);
    EXPECT_STREQ(small, "&Ope");
    EXPECT_TRUE(f->DeleteMenu(4, MF_BYPOSITION)); // the submenu goes with it
    EXPECT_EQ(f->GetMenuItemCount(), 4u);
    // Submenus are destroyed with the bar, so f must not be used from here on. The count then
    // reads -1, which tells a destroyed menu from an empty one.
    EXPECT_TRUE(bar.DestroyMenu());
    EXPECT_EQ(bar.GetMenuItemCount(), static_cast<UINT>(-1));
}

class CMenuFrame : public CFrameWnd
{
public:
    std::vector<UINT> commands;
    // Read each time the update handler runs, so a test sets it before the menu opens.
    bool grayOpen = false;
    int updates = 0;
    afx_msg void OnOpen() { commands.push_back(ID_OPEN); }
    afx_msg void OnSave() { commands.push_back(ID_SAVE); }
    afx_msg void OnExit() { commands.push_back(ID_EXIT); }
    afx_msg void OnAbout() { commands.push_back(ID_ABOUT); }
    // Decides whether Open can be chosen, and counts its runs so that a test can tell it was asked
    // at all.
    afx_msg void OnUpdateOpen(CCmdUI* pCmdUI)
    {
        ++updates;
        pCmdUI->Enable(!grayOpen);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuFrame, CFrameWnd)
ON_COMMAND(ID_OPEN, OnOpen)
ON_COMMAND(ID_SAVE, OnSave)
ON_COMMAND(ID_EXIT, OnExit)
ON_COMMAND(ID_ABOUT, OnAbout)
ON_UPDATE_COMMAND_UI(ID_OPEN, OnUpdateOpen)
END_MESSAGE_MAP()

class MenuTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(frame.Create(nullptr, "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(10, 10, 410, 310)));
        CMenu file, help;
        file.CreatePopupMenu();
        file.AppendMenu(MF_STRING, ID_OPEN, "&Open...\tCtrl+O");
        file.AppendMenu(MF_STRING, ID_SAVE, "&Save");
        file.AppendMenu(MF_SEPARATOR);
        file.AppendMenu(MF_STRING, ID_EXIT, "E&xit");
        help.CreatePopupMenu();
        help.AppendMenu(MF_STRING, ID_ABOUT, "&About");
        menu.CreateMenu();
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(help.Detach()), "&Help");
        ASSERT_TRUE(frame.SetMenu(&menu));
        // Injected keys name no window; they reach the frame because it has the focus.
        frame.SetFocus();
        // Drains what creation and focus queued, so a test starts with only its own input.
        input.Pump();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at a failed Create, and then there is no window to
        // destroy.
        if (frame.m_hWnd)
            frame.DestroyWindow();
        UiTest::TearDown();
    }
    CMenuFrame frame;
    CMenu menu;
};

TEST_F(MenuTest, KeyboardOpensTheBarAndChooses)
{
    EXPECT_EQ(frame.GetMenu()->GetSafeHmenu(), menu.GetSafeHmenu());
    // Alt+F opens File; Down, Down reaches Save; Enter chooses it.
    // The menu's own loop runs inside the key press and takes the keys queued after it.
    ::PostMessage(frame.m_hWnd, WM_SYSKEYDOWN, 'F', 0);
    // The true and false calls are the press and release of a single Down. It moves the highlight
    // from Open, already lit when the keyboard opens File, to Save.
    WM().InjectKey(VK_DOWN, true, 1);
    WM().InjectKey(VK_DOWN, false, 1);
    WM().InjectKey(VK_RETURN, true, 1);
    WM().InjectKey(VK_RETURN, false, 1);
    input.Pump();
    EXPECT_EQ(frame.commands, (std::vector<UINT>{ID_SAVE}));
    EXPECT_GE(frame.updates, 1); // the update handler ran before File opened
}

TEST_F(MenuTest, GrayedItemsAreNotChosenAndEscapeLeaves)
{
    frame.grayOpen = true;
    // F10 enters the bar; Enter opens File with Open highlighted, which is grayed.
    ::PostMessage(frame.m_hWnd, WM_SYSKEYDOWN, VK_F10, 0);
    WM().InjectKey(VK_RETURN, true, 1);
    WM().InjectKey(VK_RETURN, false, 1);
    // This second Enter lands on the grayed Open and must not send its command.
    WM().InjectKey(VK_RETURN, true, 1);
    WM().InjectKey(VK_RETURN, false, 1);
    // Two presses are enough to leave an open popup and then the bar; the third is to spare and
    // must not run anything either.
    WM().InjectKey(VK_ESCAPE, true, 1);
    WM().InjectKey(VK_ESCAPE, true, 1);
    WM().InjectKey(VK_ESCAPE, true, 1);
    input.Pump();
    EXPECT_TRUE(frame.commands.empty());
    // The state set through CCmdUI is written to the menu itself, so it can still be read after
    // the popup has closed.
    EXPECT_EQ(frame.GetMenu()->GetMenuState(ID_OPEN, MF_BYCOMMAND), MF_GRAYED);
}

TEST_F(MenuTest, MouseOnTheBarAndRightToTheNextMenu)
{
    CRect br;
    // The rectangle is in screen coordinates, as the injected mouse points are. The point on File
    // therefore needs no conversion, while the client point used further down does.
    ASSERT_TRUE(::GetMenuItemRect(frame.m_hWnd, menu.GetSafeHmenu(), 0, &br));
    // Press on File, then Right moves to Help; Enter chooses About.
    POINT file{br.left + 10, br.top + br.Height() / 2};
    WM().InjectMouseButton(file, 0, true, 5000);
    WM().InjectMouseButton(file, 0, false, 5005);
    // Moving right opens Help with its first item highlighted, so one Enter is enough to choose
    // About.
    WM().InjectKey(VK_RIGHT, true, 5010);
    WM().InjectKey(VK_RETURN, true, 5020);
    input.Pump();
    EXPECT_EQ(frame.commands, (std::vector<UINT>{ID_ABOUT}));
    // A press outside every menu closes it with nothing chosen.
    frame.commands.clear();
    POINT away{300, 200};
    ::ClientToScreen(frame.m_hWnd, &away);
    WM().InjectMouseButton(file, 0, true, 9000);
    WM().InjectMouseButton(file, 0, false, 9005);
    WM().InjectMouseButton(away, 0, true, 9100);
    WM().InjectMouseButton(away, 0, false, 9105);
    input.Pump();
    EXPECT_TRUE(frame.commands.empty());
}

// The bar is the frame's non-client strip: the client area (its size, its origin on the
// screen, where children go) starts below it; presses on it reach the frame as non-client
// presses, and it is drawn with the frame, never covered by a child. Without a menu the
// client area takes the strip back.
TEST_F(MenuTest, TheBarIsNonClientAboveTheClientArea)
{
    CRect window, client, item;
    frame.GetWindowRect(&window);
    frame.GetClientRect(&client);
    ASSERT_TRUE(::GetMenuItemRect(frame.m_hWnd, menu.GetSafeHmenu(), 0, &item));
    // The widths are equal and the origin is exactly strip below the window's top, so the whole
    // difference in height lies above the client area.
    const int strip = window.Height() - client.Height();
    EXPECT_GT(strip, item.Height());
    EXPECT_EQ(client.Width(), window.Width());
    CPoint origin(0, 0);
    frame.ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(window.left, window.top + strip));
    EXPECT_LT(item.bottom, origin.y);

    // A child at the client origin fills the client area; the bar stays the frame's.
    struct Red : CWnd
    {
        // Returning TRUE reports the background as done, so the default erase does not paint over
        // the red that the capture looks for.
        BOOL OnEraseBkgnd(CDC* pDC) override
        {
            CRect rc;
            GetClientRect(&rc);
            pDC->FillSolidRect(&rc, RGB(255, 0, 0));
            return TRUE;
        }
    } child;
    // A client rectangle starts at (0, 0), so it can serve unchanged as the child's position
    // inside the frame.
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, &frame, 1));
    input.Pump();
    POINT onBar = item.CenterPoint();
    EXPECT_EQ(::WindowFromPoint(onBar), frame.m_hWnd);
    EXPECT_EQ(::SendMessage(frame.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(onBar.x, onBar.y)), HTMENU);
    EXPECT_EQ(::WindowFromPoint(origin), child.m_hWnd);
    auto shown = input.Capture(&frame);
    ASSERT_TRUE(shown);
    // The capture starts at the window's corner, not the screen's, hence the subtraction; one more
    // row steps inside the item.
    const int barY = item.top - window.top + 1;
    EXPECT_EQ(shown->GetPixel(window.Width() - 5, barY), ::GetSysColor(COLOR_MENU));
    // Row strip is the first client row, so a bar drawn one row too tall or a child placed one row
    // too low would show here.
    EXPECT_EQ(shown->GetPixel(window.Width() - 5, strip), RGB(255, 0, 0));
    // A press on File opens the menu: Escape twice leaves it, nothing chosen.
    WM().InjectMouseButton(onBar, 0, true, 7000);
    WM().InjectMouseButton(onBar, 0, false, 7005);
    WM().InjectKey(VK_ESCAPE, true, 7010);
    WM().InjectKey(VK_ESCAPE, true, 7020);
    input.Pump();
    EXPECT_TRUE(frame.commands.empty());
    EXPECT_EQ(::WindowFromPoint(origin), child.m_hWnd);

    ASSERT_TRUE(frame.SetMenu(nullptr));
    input.Pump();
    CRect without;
    frame.GetClientRect(&without);
    // Without the menu the client area is as high as the window, so the strip came from the bar
    // alone.
    EXPECT_EQ(without.Height(), window.Height());
    EXPECT_FALSE(::GetMenuItemRect(frame.m_hWnd, menu.GetSafeHmenu(), 0, &item));
    // The child is a local and goes out of scope before TearDown destroys the frame, so its window
    // has to go first.
    child.DestroyWindow();
}

TEST_F(MenuTest, TrackPopupMenuReturnsTheChoice)
{
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, 11, "One");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, 12, "Two");
    struct Case
    {
        std::vector<UINT> keys;
        UINT chosen;
    };
    // The popup opens with nothing highlighted: the first Down lights One, the second skips the
    // separator to Two, and Up from nothing wraps to the last item. Escape, or no input at all,
    // ends the loop with 0.
    const Case cases[] = {{{VK_DOWN, VK_RETURN}, 11},
                          {{VK_DOWN, VK_DOWN, VK_RETURN}, 12},
                          {{VK_UP, VK_RETURN}, 12},
                          {{VK_ESCAPE}, 0},
                          {{}, 0}};
    for (const Case& c : cases) {
        // TrackPopupMenu returns only once the menu has closed, so its keys must already be
        // waiting.
        for (UINT k : c.keys)
            WM().InjectKey(k, true, 1);
        POINT pt{50, 50};
        ::ClientToScreen(frame.m_hWnd, &pt);
        EXPECT_EQ(static_cast<UINT>(popup.TrackPopupMenu(TPM_RETURNCMD, pt.x, pt.y, &frame)),
                  c.chosen);
        // Delivers anything the popup may have posted; without it the check after the loop could
        // pass too early.
        input.Pump();
    }
    EXPECT_TRUE(frame.commands.empty()); // TPM_RETURNCMD sends nothing
}

TEST_F(MenuTest, AcceleratorsRunCommandsButNotWhileAModalDialogRuns)
{
    ACCEL table[] = {{FVIRTKEY | FCONTROL, 'O', ID_OPEN}, {FVIRTKEY, VK_F2, ID_SAVE}};
    HACCEL acc = CreateAcceleratorTable(table, 2);
    vrk::ui::SetFrameAccelerators(&frame, acc);
    input.KeyPress('O', MK_CONTROL);
    input.KeyPress(VK_F2);
    input.KeyPress('O'); // no Ctrl: no command
    EXPECT_EQ(frame.commands, (std::vector<UINT>{ID_OPEN, ID_SAVE}));
    frame.commands.clear();
    vrk::ui::DialogTemplate t = Template("Busy", 100, 50, {});
    Scripted<CDialog> dlg;
    dlg.InitModalIndirect(&t, &frame);
    // The script runs inside DoModal and has to end the dialog itself, or DoModal would not
    // return.
    dlg.script.Add([&] {
        input.KeyPress(VK_F2);
        // With Alt held, F is the key that would open File. Alt is released again so that later
        // keys are not taken as Alt combinations.
        WM().SetKeyDown(VK_MENU, true);
        input.KeyPress('F');
        WM().SetKeyDown(VK_MENU, false);
        ::SendMessage(frame.m_hWnd, WM_KEYDOWN, VK_F2, 0); // even sent straight to it
        dlg.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(frame.commands.empty());
    // The frame lets go of the table before it is destroyed. The second destroy fails because the
    // handle is already gone.
    vrk::ui::SetFrameAccelerators(&frame, nullptr);
    EXPECT_TRUE(DestroyAcceleratorTable(acc));
    EXPECT_FALSE(DestroyAcceleratorTable(acc));
}

TEST_F(UiTest, ClipboardTextRoundTripsAndTheClassicRulesHold)
{
    LogWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr); // not open
    ASSERT_TRUE(OpenClipboard(w.m_hWnd));
    EXPECT_FALSE(OpenClipboard(nullptr)); // one window at a time
    EXPECT_TRUE(EmptyClipboard());
    // Six bytes: the five letters of "hello" and the terminator, which the copy includes.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalLock(h), "hello", 6);
    GlobalUnlock(h);
    EXPECT_EQ(SetClipboardData(CF_TEXT, h), h);
    // GlobalFree returns the handle when it fails and null when it succeeds, so getting h back
    // means the block was not freed.
    EXPECT_EQ(GlobalFree(h), h); // the clipboard's now
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, GlobalAlloc(GHND, 4)), nullptr);
    EXPECT_TRUE(CloseClipboard());
    // GetText works with the clipboard closed, whereas GetClipboardData needs it open and gives
    // null below.
    EXPECT_EQ(vrk::ui::Clipboard::GetText(), "hello");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr); // closed
    vrk::ui::Clipboard::SetText("from an edit");
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The handle still belongs to the clipboard: it is locked, read and unlocked, but not freed.
    HANDLE got = GetClipboardData(CF_TEXT);
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(got)), "from an edit");
    GlobalUnlock(got);
    EXPECT_TRUE(CloseClipboard());
    // The cast comes before the shift because 1 << 40 would overflow an int.
    EXPECT_EQ(GlobalAlloc(GHND, size_t(1) << 40), nullptr); // too big: no block, no crash
    w.DestroyWindow();
}

} // namespace
