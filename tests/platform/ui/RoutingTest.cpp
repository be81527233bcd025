// Controls made by class name, WM_NOTIFY routing through the tables, reflection of
// notifications to the control that sent them, and the keyboard of dialog-like windows.
#include "UiTesting.h"

#include <vrk07/platform/ui/ControlClass.h>
#include <vrk07/platform/ui/Edit.h>
#include <vrk07/platform/ui/ScrollBar.h>

using namespace uitest;

namespace {

class RoutingTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                                  nullptr, nullptr));
    }
    void TearDown() override
    {
        host.DestroyWindow();
        UiTest::TearDown();
    }
    LogWnd host;
};

// A control class of the test's own that counts its objects.
struct Counted : CWnd
{
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};

TEST_F(RoutingTest, ClassNamesMakeTheirControlsAndTheWindowOwnsThem)
{
    struct Case
    {
        const char* className;
        bool isEdit, isScrollBar;
    };
    const Case cases[] = {{"Edit", true, false},
                          {"EDIT", true, false},
                          {"scrollbar", false, true},
                          {"NoSuchClass", false, false}};
    for (const Case& c : cases) {
        HWND h =
            ::CreateWindowEx(0, c.className, "text", WS_CHILD | WS_VISIBLE, 5, 5, 80, 20,
                             host.m_hWnd, reinterpret_cast<HMENU>(UINT_PTR{40}), nullptr, nullptr);
        ASSERT_TRUE(h) << c.className;
        CWnd* w = CWnd::FromHandle(h);
        ASSERT_TRUE(w);
        EXPECT_EQ(dynamic_cast<CEdit*>(w) != nullptr, c.isEdit) << c.className;
        EXPECT_EQ(dynamic_cast<CScrollBar*>(w) != nullptr, c.isScrollBar) << c.className;
        EXPECT_EQ(host.GetDlgItem(40), w);
        char name[32] = {};
        EXPECT_GT(::GetClassName(h, name, sizeof name), 0);
        EXPECT_STREQ(name, c.className);
        ::DestroyWindow(h); // the window deletes its object (ASan checks the leak)
    }

    vrk::ui::ControlClassRegistry::Register("VrkTestCounted", &vrk::ui::MakeControl<Counted>);
    EXPECT_TRUE(vrk::ui::ControlClassRegistry::IsRegistered("vrktestcounted"));
    CWnd* c = vrk::ui::ControlClassRegistry::CreateControl("VrkTestCounted", "", WS_CHILD,
                                                           CRect(0, 0, 10, 10), host.m_hWnd, 41);
    ASSERT_TRUE(dynamic_cast<Counted*>(c));
    EXPECT_EQ(Counted::alive, 1);
    // A host object that takes the window over receives its messages; the window still
    // deletes the object it made when it goes.
    CWnd taker;
    ASSERT_TRUE(taker.SubclassDlgItem(41, &host));
    EXPECT_EQ(CWnd::FromHandle(taker.m_hWnd), &taker);
    taker.DestroyWindow();
    EXPECT_EQ(Counted::alive, 0);
    // A window that cannot be made (a child without a parent) leaves no object behind.
    EXPECT_FALSE(vrk::ui::ControlClassRegistry::CreateControl("VrkTestCounted", "", WS_CHILD,
                                                              CRect(0, 0, 1, 1), nullptr, 1));
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(RoutingTest, AnEditTakenOverByAHostObjectKeepsTheTemplateText)
{
    HWND h = ::CreateWindowEx(0, "Edit", "from the template", WS_CHILD | WS_VISIBLE, 5, 5, 200, 20,
                              host.m_hWnd, reinterpret_cast<HMENU>(UINT_PTR{50}), nullptr, nullptr);
    ASSERT_TRUE(h);
    CEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(50, &host));
    edit.SetSel(5, 8);
    int s = 0, e = 0;
    edit.GetSel(s, e);
    EXPECT_EQ(s, 5);
    EXPECT_EQ(e, 8);
    edit.ReplaceSel("X");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "from X template");
    edit.DestroyWindow();
}

// A parent whose tables route WM_NOTIFY by code and identifier.
struct NotifyHost : CWnd
{
    std::vector<std::string> log;
    void OnOne(NMHDR* p, LRESULT* r)
    {
        log.push_back("one " + std::to_string(p->idFrom));
        *r = 11;
    }
    void OnRange(UINT id, NMHDR*, LRESULT* r)
    {
        log.push_back("range " + std::to_string(id));
        *r = static_cast<LRESULT>(id);
    }
    void OnChanged() { log.push_back("command"); }
    const vrk::ui::MessageMap* GetMessageMap() const override
    {
        static const vrk::ui::MessageMapEntry entries[] = {
            vrk::ui::OnNotifyMessage<&NotifyHost::OnOne>(100, 7),
            vrk::ui::OnNotifyRange<&NotifyHost::OnRange>(100, 20, 29),
            vrk::ui::OnNotify<&NotifyHost::OnChanged>(EN_CHANGE, 7)};
        static const vrk::ui::MessageMap map{nullptr, entries, 3};
        return &map;
    }
};

// A control that takes some of its own notifications back from its parent.
struct ReflectingControl : CWnd
{
    std::vector<std::string> log;
    void OnOwnChange() { log.push_back("own change"); }
    void OnOwnNotify(NMHDR*, LRESULT* r)
    {
        log.push_back("own notify");
        *r = 77;
    }
    LRESULT OnDraw(WPARAM, LPARAM l)
    {
        log.push_back("draw item " + std::to_string(reinterpret_cast<DRAWITEMSTRUCT*>(l)->itemID));
        return TRUE;
    }
    LRESULT OnMeasure(WPARAM, LPARAM l)
    {
        reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight = 19;
        return TRUE;
    }
    LRESULT OnCompare(WPARAM, LPARAM) { return -1; }
    const vrk::ui::MessageMap* GetMessageMap() const override
    {
        static const vrk::ui::MessageMapEntry entries[] = {
            vrk::ui::OnControlReflect<&ReflectingControl::OnOwnChange>(EN_UPDATE),
            vrk::ui::OnNotifyReflect<&ReflectingControl::OnOwnNotify>(200),
            vrk::ui::OnMessage<&ReflectingControl::OnDraw>(OCM_DRAWITEM),
            vrk::ui::OnMessage<&ReflectingControl::OnMeasure>(OCM_MEASUREITEM),
            vrk::ui::OnMessage<&ReflectingControl::OnCompare>(OCM_COMPAREITEM)};
        static const vrk::ui::MessageMap map{nullptr, entries, 5};
        return &map;
    }
};

TEST_F(RoutingTest, NotificationsGoToTheControlFirstThenByCodeAndIdentifierToTheParent)
{
    NotifyHost parent;
    ASSERT_TRUE(parent.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 200, 100), &host, 1));
    ReflectingControl control;
    ASSERT_TRUE(control.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 7));
    auto notify = [&](HWND from, UINT_PTR id, UINT code) {
        NMHDR nm{from, id, code};
        return parent.SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&nm));
    };
    struct Case
    {
        UINT_PTR id;
        UINT code;
        LRESULT result;
        const char* parentSaw; // null: nothing
    };
    const Case cases[] = {
        {7, 100, 11, "one 7"},                            // one identifier
        {20, 100, 20, "range 20"},                        // the first and last of a range
        {29, 100, 29, "range 29"}, {30, 100, 0, nullptr}, // outside every entry
        {7, 101, 0, nullptr},                             // another code
    };
    for (const Case& c : cases) {
        parent.log.clear();
        EXPECT_EQ(notify(nullptr, c.id, c.code), c.result) << c.id << "/" << c.code;
        EXPECT_EQ(parent.log,
                  c.parentSaw ? std::vector<std::string>{c.parentSaw} : std::vector<std::string>{})
            << c.id << "/" << c.code;
    }
    // The control's own reflected entries take theirs; the parent never hears them.
    parent.log.clear();
    EXPECT_EQ(notify(control.m_hWnd, 7, 200), 77);
    EXPECT_EQ(notify(control.m_hWnd, 7, 100), 11); // not reflected: the parent's table
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(7, EN_UPDATE),
                       reinterpret_cast<LPARAM>(control.m_hWnd));
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(7, EN_CHANGE),
                       reinterpret_cast<LPARAM>(control.m_hWnd));
    EXPECT_EQ(control.log, (std::vector<std::string>{"own notify", "own change"}));
    EXPECT_EQ(parent.log, (std::vector<std::string>{"one 7", "command"}));

    // Owner drawing: the records name the control (or its identifier, for measuring).
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = 7;
    dis.itemID = 3;
    dis.hwndItem = control.m_hWnd;
    EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, 7, reinterpret_cast<LPARAM>(&dis)), TRUE);
    EXPECT_EQ(control.log.back(), "draw item 3");
    MEASUREITEMSTRUCT mis{ODT_LISTBOX, 7, 0, 0, 0, 0};
    parent.SendMessage(WM_MEASUREITEM, 7, reinterpret_cast<LPARAM>(&mis));
    EXPECT_EQ(mis.itemHeight, 19u);
    COMPAREITEMSTRUCT cis{ODT_LISTBOX, 7, control.m_hWnd, 0, 0, 1, 0, 0};
    EXPECT_EQ(parent.SendMessage(WM_COMPAREITEM, 7, reinterpret_cast<LPARAM>(&cis)), -1);
    // A menu's record is the parent's own business.
    dis.CtlType = ODT_MENU;
    dis.itemID = 4;
    parent.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    EXPECT_EQ(control.log.back(), "draw item 3");
    // A header that names a window that is gone goes to the parent's table as usual.
    HWND gone = control.m_hWnd;
    control.DestroyWindow();
    parent.log.clear();
    EXPECT_EQ(notify(gone, 7, 100), 11);
    parent.DestroyWindow();
}

// A dialog-like window: the keys it gets as WM_COMMAND, and a DM_GETDEFID answer.
struct DialogLike : CWnd
{
    std::vector<UINT> commands;
    LRESULT defId = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        if (message == WM_USER) // DM_GETDEFID
            return defId;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A control that asks for some keys through WM_GETDLGCODE.
struct KeyControl : CWnd
{
    UINT code = 0;
    std::vector<UINT> keys;
    UINT OnGetDlgCode() override { return code; }
    void OnKeyDown(UINT nChar, UINT, UINT) override { keys.push_back(nChar); }
};

TEST_F(RoutingTest, DialogKeysFollowTheTabOrderGroupsAndTheControlsDialogCodes)
{
    DialogLike dlg;
    ASSERT_TRUE(
        dlg.CreateEx(0, nullptr, "dlg", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
    // a (tab stop, group), b (tab stop), hidden (tab stop), disabled (tab stop),
    // c (no tab stop), d (tab stop, group)
    KeyControl a, b, hidden, disabled, c, d;
    DWORD vis = WS_CHILD | WS_VISIBLE;
    ASSERT_TRUE(a.Create(nullptr, "", vis | WS_TABSTOP | WS_GROUP, CRect(0, 0, 5, 5), &dlg, 1));
    ASSERT_TRUE(b.Create(nullptr, "", vis | WS_TABSTOP, CRect(0, 0, 5, 5), &dlg, 2));
    ASSERT_TRUE(hidden.Create(nullptr, "", WS_CHILD | WS_TABSTOP, CRect(0, 0, 5, 5), &dlg, 3));
    ASSERT_TRUE(
        disabled.Create(nullptr, "", vis | WS_TABSTOP | WS_DISABLED, CRect(0, 0, 5, 5), &dlg, 4));
    ASSERT_TRUE(c.Create(nullptr, "", vis, CRect(0, 0, 5, 5), &dlg, 5));
    ASSERT_TRUE(d.Create(nullptr, "", vis | WS_TABSTOP | WS_GROUP, CRect(0, 0, 5, 5), &dlg, 6));

    EXPECT_EQ(dlg.GetNextDlgTabItem(&a), &b);
    EXPECT_EQ(dlg.GetNextDlgTabItem(&b), &d); // hidden, disabled and c are passed over
    EXPECT_EQ(dlg.GetNextDlgTabItem(&d), &a); // and round
    EXPECT_EQ(dlg.GetNextDlgTabItem(&a, TRUE), &d);
    EXPECT_EQ(dlg.GetNextDlgTabItem(nullptr), &a);
    EXPECT_EQ(dlg.GetNextDlgGroupItem(&b), &c); // the group a..c, visible and enabled
    EXPECT_EQ(dlg.GetNextDlgGroupItem(&c), &a);
    EXPECT_EQ(dlg.GetNextDlgGroupItem(&a, TRUE), &c);
    EXPECT_EQ(dlg.GetNextDlgGroupItem(&d), &d); // alone in its group

    // The keys as a message loop hands them to the dialog.
    auto key = [&](UINT vk, bool shift = false) {
        WM().SetKeyDown(VK_SHIFT, shift);
        MSG m{::GetFocus(), WM_KEYDOWN, vk, 0, 0, {0, 0}};
        BOOL taken = dlg.IsDialogMessage(&m);
        WM().SetKeyDown(VK_SHIFT, false);
        input.Pump();
        return taken;
    };
    a.SetFocus();
    EXPECT_TRUE(key(VK_TAB));
    EXPECT_EQ(CWnd::GetFocus(), &b);
    EXPECT_TRUE(key(VK_TAB, true));
    EXPECT_EQ(CWnd::GetFocus(), &a);
    EXPECT_TRUE(key(VK_DOWN));
    EXPECT_EQ(CWnd::GetFocus(), &b);
    b.code = DLGC_WANTTAB | DLGC_WANTARROWS; // b keeps Tab and the arrows
    EXPECT_TRUE(key(VK_TAB));
    EXPECT_TRUE(key(VK_DOWN));
    EXPECT_EQ(CWnd::GetFocus(), &b);
    EXPECT_EQ(b.keys, (std::vector<UINT>{VK_TAB, VK_DOWN}));

    struct KeyCase
    {
        UINT controlCode;
        LRESULT defId;
        UINT vk;
        std::vector<UINT> commands;
    };
    const KeyCase keyCases[] = {
        {0, 0, VK_RETURN, {IDOK}},
        {0, MAKELRESULT(6, 0x534B), VK_RETURN, {6}}, // DM_GETDEFID names the default
        {DLGC_UNDEFPUSHBUTTON, 0, VK_RETURN, {2}},   // a focused push button is pressed
        {0, 0, VK_ESCAPE, {IDCANCEL}},
        {DLGC_WANTALLKEYS, 0, VK_RETURN, {}}, // the control keeps Enter
        {DLGC_WANTALLKEYS, 0, VK_ESCAPE, {}},
    };
    for (const KeyCase& k : keyCases) {
        b.code = k.controlCode;
        dlg.defId = k.defId;
        dlg.commands.clear();
        EXPECT_TRUE(key(k.vk));
        EXPECT_EQ(dlg.commands, k.commands) << k.vk << " code " << k.controlCode;
    }
    // Messages of other windows are not the dialog's.
    MSG other{host.m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(dlg.IsDialogMessage(&other));
    dlg.DestroyWindow();
}

} // namespace
