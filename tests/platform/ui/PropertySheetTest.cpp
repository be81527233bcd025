// Property sheets: pages made when first shown, the activation protocol on tab changes and on
// OK, Cancel and Apply, the tab control through PSM_GETTABCONTROL, removing pages, captions.
#include "DialogTesting.h"

#include <vrk07/platform/core/StringTable.h>
#include <vrk07/platform/core/testing/MessageBoxRecorder.h>
#include <vrk07/platform/ui/Button.h>
#include <vrk07/platform/ui/DataExchange.h>
#include <vrk07/platform/ui/MessageMapMacros.h>
#include <vrk07/platform/ui/PropertyPage.h>
#include <vrk07/platform/ui/TabCtrl.h>

#include <string>
#include <vector>

using namespace uitest;

namespace {

// Drives property sheets and wizards through scripted modal runs and compares the exact order of
// page callbacks with an expected list. Pages write their name and event through Log into the
// vector that g_log points at, which is the fixture's own log while a test runs. A test adds pages
// to a Sheet, usually queues a lambda on its script, then calls DoModal, which runs that lambda
// while the sheet is open. State that exists just while the window lives is checked inside the
// lambda; the return code, the log and stored field values are checked after DoModal returns.
constexpr UINT kPageA = 7101, kPageB = 7102, IDC_VALUE = 201;

// Points at the running fixture's log between SetUp and TearDown and is null otherwise. It does
// not own the vector.
std::vector<std::string>* g_log = nullptr;

void Log(const std::string& s)
{
    // With no fixture attached the entry is dropped, so a page callback outside a test's span is
    // harmless here.
    if (g_log)
        g_log->push_back(s);
}

// A page with one integer field that logs each callback before passing it to the base class.
// Because the entry comes first, an attempt that is then refused still shows up in the log.
class Page : public CPropertyPage
{
public:
    Page(UINT id, const char* name) : CPropertyPage(id), m_name(name) {}
    std::string m_name;
    int m_nValue = 1;
    // While true, OnKillActive answers FALSE without reaching the base class, so the page refuses
    // to be left whatever its field holds.
    bool m_bRefuseLeave = false;
    // Runs in both directions: it fills the edit from m_nValue and, on leaving the page, parses
    // the edit back. Text that is not an integer makes the exchange fail.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_VALUE, m_nValue); }
    BOOL OnInitDialog() override
    {
        Log(m_name + ".init");
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        Log(m_name + ".set");
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        Log(m_name + ".kill");
        if (m_bRefuseLeave)
            return FALSE;
        return CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        Log(m_name + ".apply");
        return CPropertyPage::OnApply();
    }
    void OnReset() override { Log(m_name + ".reset"); }
};

// Registers a dialog template for each page id and attaches the log. Pages a and b are members, so
// they are constructed before SetUp runs; they hold just the id until a sheet creates their
// windows.
class SheetTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        for (UINT id : {kPageA, kPageB}) {
            // Both templates have the same controls and differ in caption. The captions "First"
            // and "Second" are what the tabs show later.
            auto t = Template(id == kPageA ? "First" : "Second", 150, 80,
                              {Item(IDC_VALUE, "Edit", "", WS_BORDER | WS_TABSTOP, 10, 10, 50, 12),
                               Item(IDOK, "Button", "OK", BS_PUSHBUTTON, 0, 0, 4, 4)});
            vrk::ui::RegisterDialogTemplate(id, t);
        }
        g_log = &log;
    }
    void TearDown() override
    {
        // Detached before the base teardown, so nothing that happens there can add entries.
        g_log = nullptr;
        vrk::ui::UnregisterDialogTemplate(kPageA);
        vrk::ui::UnregisterDialogTemplate(kPageB);
        UiTest::TearDown();
    }
    std::vector<std::string> log;
    Page a{kPageA, "a"};
    Page b{kPageB, "b"};
};

using Sheet = Scripted<CPropertySheet>;

TEST_F(SheetTest, OkAtOnceTouchesOnlyTheFirstPage)
{
    Sheet sheet("Props");
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.script.Add([&] {
        EXPECT_EQ(sheet.GetPageCount(), 2);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_NE(a.m_hWnd, nullptr);
        EXPECT_EQ(b.m_hWnd, nullptr); // never shown, never made
        sheet.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // No entry for b: OK asks the shown page to give up activation, then applies it, and leaves
    // the unvisited page alone.
    EXPECT_EQ(log, (std::vector<std::string>{"a.init", "a.set", "a.kill", "a.apply"}));
    // The window is gone after DoModal, but the page object belongs to the fixture and lives on.
    EXPECT_EQ(a.m_hWnd, nullptr);
}

TEST_F(SheetTest, SwitchingTabsAsksTheOldPageAndARefusalKeepsIt)
{
    Sheet sheet("Props");
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.script.Add([&] {
        CTabCtrl* tab = sheet.GetTabControl();
        ASSERT_NE(tab, nullptr);
        // The message and the accessor must lead to the same tab window.
        EXPECT_EQ(reinterpret_cast<HWND>(sheet.SendMessage(PSM_GETTABCONTROL)), tab->m_hWnd);
        CRect r;
        tab->GetItemRect(1, &r);
        input.Click(tab, r.CenterPoint());
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_TRUE(b.IsWindowVisible());
        EXPECT_FALSE(a.IsWindowVisible());
        b.m_bRefuseLeave = true;
        tab->GetItemRect(0, &r);
        input.Click(tab, r.CenterPoint());
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        // The tab control's own selection has to agree with the sheet's index; otherwise the
        // highlighted tab would differ from the page shown after a refusal.
        EXPECT_EQ(tab->GetCurSel(), 1);
        // Ctrl+Tab asks the same way.
        input.KeyPress(VK_TAB, MK_CONTROL);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        b.m_bRefuseLeave = false;
        input.KeyPress(VK_TAB, MK_CONTROL);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        input.KeyPress(VK_TAB, MK_SHIFT | MK_CONTROL);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The three b.kill entries in a row are the refused click, the refused Ctrl+Tab and the
    // accepted Ctrl+Tab. Returning to a page logs set without a second init, since its window is
    // kept. Cancel resets both pages, as both were created, and sends no kill.
    EXPECT_EQ(log, (std::vector<std::string>{"a.init", "a.set", "a.kill", "b.init", "b.set",
                                             "b.kill", "b.kill", "b.kill", "a.set", "a.kill",
                                             "b.set", "a.reset", "b.reset"}));
}

TEST_F(SheetTest, OkWithABadFieldKeepsTheSheetOpenOnThatPage)
{
    vrk::core::testing::MessageBoxRecorder boxes;
    Sheet sheet("Props");
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    bool open = false;
    sheet.script.Add([&] {
        sheet.SetActivePage(1);
        b.SetDlgItemText(IDC_VALUE, "x1");
        input.KeyPress(VK_RETURN);
        // Stored in a local because the sheet's window no longer exists once DoModal returns.
        open = ::IsWindow(sheet.m_hWnd) != FALSE;
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        // The failed exchange leaves the focus on the field to be corrected.
        EXPECT_EQ(CWnd::GetFocus(), b.GetDlgItem(IDC_VALUE));
        b.SetDlgItemText(IDC_VALUE, "5");
        input.KeyPress(VK_RETURN);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(open);
    // One box in total: "x1" raised it, and the second Enter with "5" passed silently.
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes[0].text, "Please enter an integer.");
    EXPECT_EQ(b.m_nValue, 5);
}

TEST_F(SheetTest, ApplyFollowsSetModified)
{
    Sheet sheet("Props");
    sheet.AddPage(&a);
    sheet.script.Add([&] {
        CWnd* apply = sheet.GetDlgItem(ID_APPLY_NOW);
        ASSERT_NE(apply, nullptr);
        EXPECT_FALSE(apply->IsWindowEnabled());
        a.SetModified();
        EXPECT_TRUE(apply->IsWindowEnabled());
        sheet.PressButton(PSBTN_APPLYNOW);
        EXPECT_FALSE(apply->IsWindowEnabled());
        EXPECT_TRUE(::IsWindow(sheet.m_hWnd));
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // Apply runs kill and apply like OK, then set, because the page stays in use. The later Cancel
    // still sends reset, even though nothing changed after Apply.
    EXPECT_EQ(log, (std::vector<std::string>{"a.init", "a.set", "a.kill", "a.apply", "a.set",
                                             "a.reset"}));
}

TEST_F(SheetTest, TabTextsComeFromCaptionsAndCanBeRewritten)
{
    // Reads and rewrites a tab's text from within OnInitDialog, reaching the tab control through
    // the message as a derived sheet might.
    struct Titled : Sheet
    {
        using Sheet::Sheet;
        BOOL OnInitDialog() override
        {
            // The base call comes first because it creates the tabs; the code below needs item 1
            // to exist.
            BOOL r = CPropertySheet::OnInitDialog();
            CTabCtrl* tab =
                CTabCtrl::FromHandle(reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL)))
                    ? static_cast<CTabCtrl*>(
                          CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL))))
                    : nullptr;
            char buf[64] = {};
            TCITEM item{};
            item.mask = TCIF_TEXT;
            item.pszText = buf;
            item.cchTextMax = sizeof buf;
            tab->GetItem(1, &item);
            // Copied into a string at once, as buf is local to this function.
            before = buf;
            // The field is a plain char pointer, hence the cast. The mask still says TCIF_TEXT, so
            // SetItem changes the text alone.
            item.pszText = const_cast<char*>("Y Axis");
            tab->SetItem(1, &item);
            return r;
        }
        std::string before;
    };
    vrk::core::RegisterString(9001, "Chart Properties");
    // The unsigned literal picks the constructor that takes a string id, so the caption comes from
    // the string registered just above.
    Titled sheet(9001u);
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.script.Add([&] {
        CString caption;
        sheet.GetWindowText(caption);
        EXPECT_EQ(caption, "Chart Properties");
        char buf[64] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = buf;
        item.cchTextMax = sizeof buf;
        sheet.GetTabControl()->GetItem(0, &item);
        EXPECT_STREQ(buf, "First");
        sheet.GetTabControl()->GetItem(1, &item);
        EXPECT_STREQ(buf, "Y Axis");
        sheet.EndDialog(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(sheet.before, "Second");
    vrk::core::RegisterString(9001, nullptr);
}

TEST_F(SheetTest, RemovingTheShownPageShowsItsNeighbour)
{
    Sheet sheet("Props");
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.script.Add([&] {
        sheet.RemovePage(&a);
        EXPECT_EQ(a.m_hWnd, nullptr);
        EXPECT_EQ(sheet.GetPageCount(), 1);
        EXPECT_EQ(sheet.GetActivePage(), &b);
        EXPECT_TRUE(b.IsWindowVisible());
        EXPECT_EQ(sheet.GetTabControl()->GetItemCount(), 1);
        // Removal by index this time. With a gone, b has moved from index 1 to 0.
        sheet.RemovePage(0);
        EXPECT_EQ(sheet.GetPageCount(), 0);
        EXPECT_EQ(sheet.GetActivePage(), nullptr);
        sheet.RemovePage(3); // nothing there
        // A sheet without pages still closes with IDOK.
        sheet.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
}

TEST_F(SheetTest, StartPageAndUndrivenSheet)
{
    Sheet sheet("Props", nullptr, 1);
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    // The start index given to the constructor already selects b before any window exists.
    EXPECT_EQ(sheet.GetActivePage(), &b);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL); // nothing drives it
    // Ending without a script gives IDCANCEL but no reset entry, unlike pressing the Cancel
    // button.
    EXPECT_EQ(log, (std::vector<std::string>{"b.init", "b.set"}));
}

} // namespace

namespace {

// A page with a help command, as classic hosts write it.
class HelpPage : public Page
{
public:
    using Page::Page;
    // Reached through the ID_HELP command in the message map, not by an override.
    afx_msg void OnHelp() { Log(m_name + ".help"); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(HelpPage, Page)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()
// clang-format on

TEST_F(SheetTest, TheHelpButtonAsksTheActivePage)
{
    HelpPage one{kPageA, "one"}, two{kPageB, "two"};
    Sheet sheet("Props");
    // Set before DoModal, since the Help button is looked up as soon as the sheet is open.
    sheet.m_psh.dwFlags |= PSH_HASHELP;
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    sheet.script.Add([&] {
        CWnd* help = sheet.GetDlgItem(IDHELP);
        ASSERT_NE(help, nullptr);
        CRect r;
        help->GetClientRect(&r);
        input.Click(help, r.CenterPoint());
        sheet.SetActivePage(1);
        sheet.PressButton(PSBTN_HELP);
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    std::vector<std::string> helps;
    // Keeps the help entries alone, so the activation entries caused by switching pages do not
    // matter here.
    for (const std::string& l : log)
        if (l.find(".help") != std::string::npos)
            helps.push_back(l);
    EXPECT_EQ(helps, (std::vector<std::string>{"one.help", "two.help"}));
}

// A wizard page that sets the sheet's buttons when shown and can refuse to go on.
class StepPage : public Page
{
public:
    StepPage(UINT id, const char* name, DWORD buttons) : Page(id, name), m_buttons(buttons) {}
    DWORD m_buttons;
    // The answer to Next: 0 moves to the following page, -1 stays, and a page's template id goes
    // to that page.
    LRESULT m_next = 0;
    BOOL OnSetActive() override
    {
        // The cast is unchecked, so this page must be a direct child of a property sheet.
        static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(m_buttons);
        return Page::OnSetActive();
    }
    LRESULT OnWizardNext() override
    {
        Log(m_name + ".next");
        return m_next;
    }
    LRESULT OnWizardBack() override
    {
        Log(m_name + ".back");
        return 0;
    }
    BOOL OnWizardFinish() override
    {
        Log(m_name + ".finish");
        return TRUE;
    }
};

TEST_F(SheetTest, AWizardStepsThroughItsPagesAndFinishes)
{
    vrk::core::testing::MessageBoxRecorder boxes;
    StepPage first{kPageA, "a", PSWIZB_NEXT}, last{kPageB, "b", PSWIZB_BACK | PSWIZB_FINISH};
    Sheet sheet("Wizard");
    sheet.SetWizardMode();
    sheet.AddPage(&first);
    sheet.AddPage(&last);
    // True when the button exists, is visible and is enabled; a missing control counts as not
    // shown.
    auto shown = [&](int id) {
        CWnd* w = sheet.GetDlgItem(id);
        return w && w->IsWindowVisible() && w->IsWindowEnabled();
    };
    sheet.script.Add([&] {
        EXPECT_TRUE(sheet.IsWizard());
        EXPECT_FALSE(sheet.GetTabControl()->IsWindowVisible()) << "no tabs";
        EXPECT_EQ(sheet.GetDlgItem(IDOK), nullptr);
        EXPECT_FALSE(shown(ID_WIZBACK));
        EXPECT_TRUE(shown(ID_WIZNEXT));
        EXPECT_FALSE(shown(ID_WIZFINISH));
        // A field that does not validate keeps the wizard on its page.
        first.SetDlgItemText(IDC_VALUE, "x");
        input.KeyPress(VK_RETURN); // Next is the default button
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(boxes.Count(), 1);
        // A page that answers -1 stays.
        first.SetDlgItemText(IDC_VALUE, "4");
        first.m_next = -1;
        sheet.PressButton(PSBTN_NEXT);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        first.m_next = 0;
        input.KeyPress(VK_RETURN);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_EQ(first.m_nValue, 4);
        EXPECT_TRUE(shown(ID_WIZBACK));
        EXPECT_FALSE(shown(ID_WIZNEXT)) << "Finish takes its place";
        EXPECT_TRUE(shown(ID_WIZFINISH));
        sheet.PressButton(PSBTN_BACK); // back without checking the page
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        first.m_next = kPageB; // named by its template
        sheet.PressButton(PSBTN_NEXT);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        last.SetDlgItemText(IDC_VALUE, "9");
        input.KeyPress(VK_RETURN); // Finish is the default now
    });
    // Finishing returns the Finish button's id, not IDOK.
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
    EXPECT_EQ(last.m_nValue, 9) << "the last page's fields are kept";
    // Next asks the page first and validates second: the bad "x" gives next then kill, while the
    // -1 answer gives next alone. Back logs no kill, so the field is not checked. Finish works the
    // other way round, with kill before finish, which is why 9 is already stored when
    // OnWizardFinish runs.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.init", "a.set", "a.next", "a.kill", "a.next", "a.next",
                                        "a.kill", "b.init", "b.set", "b.back", "a.set", "a.next",
                                        "a.kill", "b.set", "b.kill", "b.finish"}));
}

} // namespace
