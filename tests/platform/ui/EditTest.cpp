// The single-line edit control: keys, selection, limits, scrolling, mouse, notifications.
// Text widths come from the synthetic font engine, so every character is the same width.
#include "UiTesting.h"

#include <vrk07/platform/gdi/ClientDC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/detail/FontEngine.h>
#include <vrk07/platform/ui/Edit.h>
#include <vrk07/platform/ui/FrameWnd.h>

#include <cctype>
#include <cstring>

using namespace uitest;

namespace {

constexpr UINT kEditId = 2009;

// Records the notifications of its edit control: (code, id, control).
class Parent : public CFrameWnd
{
public:
    struct Note
    {
        UINT code;
        UINT id;
        HWND from;
    };
    std::vector<Note> notes;
    UINT destroyOn = 0; // a notification code on which the control is destroyed
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        notes.push_back(Note{HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam)});
        if (destroyOn && HIWORD(wParam) == destroyOn)
            ::DestroyWindow(reinterpret_cast<HWND>(lParam));
        return TRUE;
    }
    int Count(UINT code) const
    {
        int n = 0;
        for (const Note& x : notes)
            n += x.code == code;
        return n;
    }
};

class EditTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        vrk::gdi::UseSyntheticFonts(true);
        ASSERT_TRUE(
            parent.Create(nullptr, "edit host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 100)));
        Make(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 122);
    }
    void TearDown() override
    {
        if (edit.m_hWnd)
            edit.DestroyWindow();
        parent.DestroyWindow();
        vrk::gdi::UseSyntheticFonts(false);
        UiTest::TearDown();
    }
    void Make(DWORD style, int width)
    {
        if (edit.m_hWnd)
            edit.DestroyWindow();
        ASSERT_TRUE(edit.Create(style, CRect(10, 10, 10 + width, 34), &parent, kEditId));
        edit.SetFocus();
        input.Pump();
        // One character's width with the control's font.
        CClientDC dc(&edit);
        CGdiObject* old = dc.SelectStockObject(DEFAULT_GUI_FONT);
        charWidth = dc.GetTextExtent("x", 1).cx;
        dc.SelectObject(old);
        parent.notes.clear();
    }
    std::string Text() const
    {
        CString s;
        edit.GetWindowText(s);
        return std::string(static_cast<LPCTSTR>(s));
    }
    std::pair<int, int> Sel() const
    {
        int a = -1, b = -1;
        edit.GetSel(a, b);
        return {a, b};
    }
    void Start(const char* text, int selStart, int selEnd)
    {
        edit.SetWindowText(text);
        edit.SetSel(selStart, selEnd);
        parent.notes.clear();
    }
    Parent parent;
    CEdit edit;
    int charWidth = 0;
};

TEST_F(EditTest, KeysMoveTheCaretSelectAndDelete)
{
    struct Step
    {
        UINT vk;
        bool shift;
    };
    struct Case
    {
        const char* name;
        int selStart, selEnd; // before
        std::vector<Step> keys;
        const char* text; // after
        int a, b;         // selection after
    };
    const Case cases[] = {
        {"home", 5, 5, {{VK_HOME, false}}, "hello world", 0, 0},
        {"end", 0, 0, {{VK_END, false}}, "hello world", 11, 11},
        {"left", 11, 11, {{VK_LEFT, false}}, "hello world", 10, 10},
        {"left at start stays", 0, 0, {{VK_LEFT, false}}, "hello world", 0, 0},
        {"right at end stays", 11, 11, {{VK_RIGHT, false}}, "hello world", 11, 11},
        {"shift left selects",
         11,
         11,
         {{VK_LEFT, true}, {VK_LEFT, true}, {VK_LEFT, true}},
         "hello world",
         8,
         11},
        {"shift home selects to start", 5, 5, {{VK_HOME, true}}, "hello world", 0, 5},
        {"shift end then back", 3, 3, {{VK_END, true}, {VK_LEFT, true}}, "hello world", 3, 10},
        {"left collapses a selection", 2, 6, {{VK_LEFT, false}}, "hello world", 2, 2},
        {"right collapses a selection", 2, 6, {{VK_RIGHT, false}}, "hello world", 6, 6},
        {"backspace", 5, 5, {{VK_BACK, false}}, "hell world", 4, 4},
        {"backspace at start", 0, 0, {{VK_BACK, false}}, "hello world", 0, 0},
        {"backspace a selection", 0, 6, {{VK_BACK, false}}, "world", 0, 0},
        {"delete", 0, 0, {{VK_DELETE, false}}, "ello world", 0, 0},
        {"delete at end", 11, 11, {{VK_DELETE, false}}, "hello world", 11, 11},
        {"delete a selection", 5, 11, {{VK_DELETE, false}}, "hello", 5, 5},
        {"ctrl is not shift", 4, 4, {{VK_END, false}, {VK_HOME, false}}, "hello world", 0, 0},
    };
    for (const Case& c : cases) {
        Start("hello world", c.selStart, c.selEnd);
        for (const Step& k : c.keys)
            input.KeyPress(k.vk, (k.shift ? MK_SHIFT : 0));
        EXPECT_EQ(Text(), c.text) << c.name;
        EXPECT_EQ(Sel(), std::make_pair(c.a, c.b)) << c.name;
    }
}

TEST_F(EditTest, TypingReplacesTheSelectionAndTellsTheParent)
{
    Start("hello world", 0, 5);
    input.TypeText("Hi");
    EXPECT_EQ(Text(), "Hi world");
    EXPECT_EQ(Sel(), std::make_pair(2, 2));
    EXPECT_EQ(parent.Count(EN_CHANGE), 2);
    ASSERT_FALSE(parent.notes.empty());
    EXPECT_EQ(parent.notes.back().id, kEditId);
    EXPECT_EQ(parent.notes.back().from, edit.m_hWnd);
    // Control characters type nothing; moving the caret changes nothing.
    parent.notes.clear();
    input.TypeText("\r\t\x1b");
    input.KeyPress(VK_LEFT);
    EXPECT_EQ(Text(), "Hi world");
    EXPECT_EQ(parent.Count(EN_CHANGE), 0);
    // Setting the text tells the parent too, as classic.
    edit.SetWindowText("new");
    EXPECT_EQ(parent.Count(EN_CHANGE), 1);
    EXPECT_EQ(Sel(), std::make_pair(0, 0));
    Start("Hi world", 2, 2);
    // A selection made backwards (caret before anchor) is replaced the same way.
    input.KeyPress(VK_HOME, MK_SHIFT);
    EXPECT_EQ(Sel(), std::make_pair(0, 2));
    input.TypeText("Yo");
    EXPECT_EQ(Text(), "Yo world");
    parent.notes.clear();
    input.TypeText("!");
    input.KeyPress(VK_HOME);
    input.KeyPress(VK_DELETE);
    input.KeyPress(VK_DELETE);
    input.KeyPress(VK_DELETE);
    EXPECT_EQ(Text(), " world");
}

// What the control knows lives with its window: a new window starts afresh, and a parent may
// destroy the control while it is being told of a change.
TEST_F(EditTest, EachWindowStartsAfreshAndMayGoWhileItNotifies)
{
    Start("hello", 5, 5);
    input.TypeText("!");
    edit.SetPasswordChar('*');
    ASSERT_TRUE(edit.CanUndo());
    ASSERT_TRUE(edit.GetModify());
    ASSERT_EQ(edit.GetCaretIndex(), 6);
    edit.DestroyWindow();
    EXPECT_EQ(edit.GetCaretIndex(), 0);
    EXPECT_EQ(edit.GetScrollOffset(), 0);
    Make(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 122);
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_FALSE(edit.GetModify());
    EXPECT_EQ(edit.GetPasswordChar(), 0);
    EXPECT_EQ(Sel(), std::make_pair(0, 0));
    input.TypeText("ab");
    EXPECT_EQ(Text(), "ab");

    for (UINT code : {UINT{EN_UPDATE}, UINT{EN_CHANGE}, UINT{EN_MAXTEXT}}) {
        Make(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 122);
        edit.LimitText(1);
        parent.destroyOn = code;
        input.TypeText("xy");
        EXPECT_EQ(edit.m_hWnd, nullptr) << code;
        parent.destroyOn = 0;
    }
}

TEST_F(EditTest, FocusNotificationsCarryTheControlIdentifier)
{
    edit.SetFocus();
    parent.SetFocus();
    edit.SetFocus();
    ASSERT_EQ(parent.notes.size(), 2u);
    EXPECT_EQ(parent.notes[0].code, static_cast<UINT>(EN_KILLFOCUS));
    EXPECT_EQ(parent.notes[1].code, static_cast<UINT>(EN_SETFOCUS));
    EXPECT_EQ(parent.notes[1].id, kEditId);
    // Destroying the focused control tells the parent it lost the focus.
    parent.notes.clear();
    edit.DestroyWindow();
    EXPECT_EQ(parent.Count(EN_KILLFOCUS), 1);
}

TEST_F(EditTest, SetSelAndGetSelFollowTheClassicRules)
{
    struct Case
    {
        int start, end;
        int a, b;
    };
    const Case cases[] = {
        {0, -1, 0, 5},               // all
        {2, 4, 2, 4},  {4, 2, 2, 4}, // backwards: reported in order
        {3, 99, 3, 5},               // past the end: the end
        {-1, 2, 5, 5}, // -1: no selection, the caret stays (at the end from the case before)
    };
    Start("abcde", 0, 0);
    for (const Case& c : cases) {
        edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
        EXPECT_EQ(Sel(), std::make_pair(c.a, c.b)) << c.start << "," << c.end;
    }
    DWORD packed = edit.GetSel();
    EXPECT_EQ(LOWORD(packed), 5);
    EXPECT_EQ(HIWORD(packed), 5);
    EXPECT_EQ(parent.Count(EN_CHANGE), 0);
}

TEST_F(EditTest, TheLimitStopsTypingAndSaysSo)
{
    Start("", 0, 0);
    edit.LimitText(5);
    EXPECT_EQ(edit.GetLimitText(), 5u);
    input.TypeText("1234567");
    EXPECT_EQ(Text(), "12345");
    EXPECT_GE(parent.Count(EN_MAXTEXT), 1);
    // Replacing a selection within the limit still works.
    edit.SetSel(0, 2);
    input.TypeText("9");
    EXPECT_EQ(Text(), "9345");
    // Text set by the program is not limited, as classic.
    edit.SetWindowText("1234567890");
    EXPECT_EQ(Text(), "1234567890");
    edit.LimitText(0);
    EXPECT_GT(edit.GetLimitText(), 1000000u);
}

TEST_F(EditTest, AutoScrollKeepsTheCaretInViewAndWithoutItTextStopsAtTheEdge)
{
    // 120 pixels of client area inside the border.
    int visible = 120 - 2;
    int fit = visible / charWidth;
    std::string longText(static_cast<size_t>(fit * 2), 'w');
    Start("", 0, 0);
    input.TypeText(longText.c_str());
    EXPECT_EQ(Text(), longText);
    EXPECT_GT(edit.GetScrollOffset(), 0);
    CPoint caret = edit.PosFromChar(static_cast<UINT>(longText.size()));
    CRect client;
    edit.GetClientRect(&client);
    EXPECT_GE(caret.x, 0);
    EXPECT_LE(caret.x, client.right);
    input.KeyPress(VK_HOME);
    EXPECT_EQ(edit.GetScrollOffset(), 0);
    // EM_SCROLLCARET brings the caret back after a selection set without scrolling.
    edit.SetSel(static_cast<int>(longText.size()), static_cast<int>(longText.size()), TRUE);
    EXPECT_EQ(edit.GetScrollOffset(), 0);
    edit.SendMessage(EM_SCROLLCARET);
    EXPECT_GT(edit.GetScrollOffset(), 0);

    Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 120);
    input.TypeText(longText.c_str());
    EXPECT_LE(static_cast<int>(Text().size()) * charWidth, visible);
    EXPECT_GE(static_cast<int>(Text().size()), fit - 1);
    EXPECT_EQ(edit.GetScrollOffset(), 0);
}

TEST_F(EditTest, MouseSetsTheCaretShiftClickExtendsDragSelectsDoubleClickTakesAWord)
{
    Start("alpha beta gamma", 0, 0);
    int left = 1; // the margin inside the client area
    input.Click(&edit, POINT{left + 3 * charWidth + 1, 8});
    EXPECT_EQ(Sel(), std::make_pair(3, 3));
    WM().SetKeyDown(VK_SHIFT, true);
    input.Click(&edit, POINT{left + 8 * charWidth + 1, 8});
    WM().SetKeyDown(VK_SHIFT, false);
    EXPECT_EQ(Sel(), std::make_pair(3, 8));
    POINT from = InputDriver::ToScreen(&edit, POINT{left + 1 * charWidth, 8});
    POINT to = InputDriver::ToScreen(&edit, POINT{left + 4 * charWidth, 8});
    input.MouseDown(nullptr, from);
    input.MouseMove(nullptr, to);
    input.MouseUp(nullptr, to);
    EXPECT_EQ(Sel(), std::make_pair(1, 4));
    input.DoubleClick(&edit, POINT{left + 7 * charWidth, 8});
    EXPECT_EQ(Sel(), std::make_pair(6, 10)); // "beta"
}

TEST_F(EditTest, CharactersBeyondAsciiAreKeptWhole)
{
    Start("", 0, 0);
    WM().InjectChar(0xB5, input.Now()); // micro sign, two bytes in UTF-8
    WM().InjectChar('m', input.Now());
    input.Pump();
    EXPECT_EQ(Text(), "\xC2\xB5m");
    input.KeyPress(VK_LEFT);
    input.KeyPress(VK_LEFT);
    EXPECT_EQ(Sel(), std::make_pair(0, 0)); // over the whole character
    input.KeyPress(VK_DELETE);
    EXPECT_EQ(Text(), "m");
    // A selection set in the middle of a character snaps to its start.
    edit.SetWindowText("\xC2\xB5\xC2\xB5");
    edit.SetSel(1, 3);
    EXPECT_EQ(Sel(), std::make_pair(0, 2));
}

TEST_F(EditTest, ClipboardUndoReadOnlyAndPreTranslation)
{
    Start("copy me", 0, 4);
    edit.Copy();
    edit.SetSel(7, 7);
    edit.Paste();
    EXPECT_EQ(Text(), "copy mecopy");
    EXPECT_TRUE(edit.CanUndo());
    edit.Undo();
    EXPECT_EQ(Text(), "copy me");
    edit.SetSel(0, 5);
    edit.Cut();
    EXPECT_EQ(Text(), "me");
    edit.SetReadOnly(TRUE);
    input.TypeText("zz");
    input.KeyPress(VK_BACK);
    EXPECT_EQ(Text(), "me");
    edit.SetReadOnly(FALSE);
    edit.ReplaceSel("you and ");
    EXPECT_EQ(Text(), "you and me");
    EXPECT_TRUE(edit.GetModify());
    MSG msg{edit.m_hWnd, WM_KEYDOWN, VK_LEFT, 0, 0, {0, 0}};
    EXPECT_FALSE(edit.PreTranslateMessage(&msg)); // keys go on to the control
}

TEST_F(EditTest, PaintsTextSelectionAndCaret)
{
    Start("abcdef", 1, 3);
    input.Pump();
    int left = 1;
    // Inside the selection: the highlight colour somewhere in the character cells.
    COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    bool seen = false;
    for (int y = 1; y < 14 && !seen; ++y)
        seen = InputDriver::PixelShown(&edit, left + 2 * charWidth, y) == highlight;
    EXPECT_TRUE(seen);
    // Outside the selection no highlight.
    for (int y = 1; y < 14; ++y)
        EXPECT_NE(InputDriver::PixelShown(&edit, left + 5 * charWidth + 1, y), highlight);
    // A collapsed selection shows the caret, a one-pixel line in the text colour.
    edit.SetSel(4, 4);
    input.Pump();
    EXPECT_EQ(InputDriver::PixelShown(&edit, left + 4 * charWidth, 3),
              ::GetSysColor(COLOR_WINDOWTEXT));
    parent.SetFocus();
    input.Pump();
    EXPECT_EQ(InputDriver::PixelShown(&edit, left + 4 * charWidth, 3), ::GetSysColor(COLOR_WINDOW));
}

} // namespace

namespace {

// An owner that works like a grid's in-place editor: the edit control is opened over a cell,
// typing is caught in the owner's pre-translation, Enter closes the editor from there and
// Escape restores the old text.
class CellHost : public CFrameWnd
{
public:
    CEdit editor;
    std::string text = "old";
    std::string oldText;
    std::vector<std::string> events;

    void Open(const char* initial)
    {
        oldText = text;
        ASSERT_TRUE(editor.Create(0x50800080, CRect(20, 20, 120, 40), this,
                                  kEditId)); // child, visible, border, auto-scroll
        editor.SetWindowText(initial);
        int n = static_cast<int>(std::strlen(initial));
        editor.SendMessage(EM_SETSEL, static_cast<WPARAM>(n), n);
        editor.SendMessage(EM_SCROLLCARET);
        editor.SetFocus();
        editor.ShowWindow(SW_SHOW);
        editor.UpdateWindow();
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        if (LOWORD(wParam) != kEditId || !editor.m_hWnd)
            return FALSE;
        if (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == EN_KILLFOCUS) {
            CString s;
            editor.GetWindowText(s);
            text = static_cast<LPCTSTR>(s);
            events.push_back(HIWORD(wParam) == EN_CHANGE ? "change:" + text : "killfocus:" + text);
        }
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_CHAR && !editor.m_hWnd &&
            std::isalnum(static_cast<int>(pMsg->wParam & 0x7F))) {
            char s[2] = {static_cast<char>(pMsg->wParam), 0};
            Open(s);
            return TRUE;
        }
        if (pMsg->message == WM_KEYDOWN && editor.m_hWnd) {
            if (pMsg->wParam == VK_RETURN) {
                editor.DestroyWindow(); // the key's own target goes, from inside the loop
                return TRUE;
            }
            if (pMsg->wParam == VK_ESCAPE) {
                text = oldText;
                editor.SetWindowText(oldText.c_str());
                editor.DestroyWindow();
                text = oldText;
                return TRUE;
            }
            if (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_RIGHT)
                return editor.PreTranslateMessage(pMsg);
        }
        return CFrameWnd::PreTranslateMessage(pMsg);
    }
};

class CellEditorTest : public UiTest
{
};

TEST_F(CellEditorTest, TypingOpensTheEditorEnterClosesItAndEscapeRestores)
{
    CellHost host;
    ASSERT_TRUE(host.Create(nullptr, "grid", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200)));
    host.SetFocus();
    input.TypeText("7");
    ASSERT_TRUE(::IsWindow(host.editor.m_hWnd));
    EXPECT_EQ(CWnd::GetFocus(), &host.editor);
    EXPECT_EQ(host.text, "7");
    input.TypeText("5");
    input.KeyPress(VK_LEFT); // the caret moves in the editor
    input.TypeText("1");
    EXPECT_EQ(host.text, "715");
    input.KeyPress(VK_RETURN);
    EXPECT_EQ(host.editor.m_hWnd, nullptr);
    EXPECT_EQ(host.text, "715");
    EXPECT_EQ(host.events.back(), "killfocus:715"); // the closing editor said it lost the focus
    EXPECT_EQ(CWnd::GetFocus(), &host);             // and the focus went back to its parent
    input.TypeText("9");
    input.KeyPress(VK_ESCAPE);
    EXPECT_EQ(host.text, "715");
    EXPECT_EQ(host.editor.m_hWnd, nullptr);
    host.DestroyWindow();
}

} // namespace
