// Dialogs built from templates: creation in dialog units, the modal loop, the keyboard rules
// and data exchange with bad input.
#include "DialogTesting.h"

#include <vrk07/platform/core/MulDiv.h>
#include <vrk07/platform/core/testing/MessageBoxRecorder.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/Button.h>
#include <vrk07/platform/ui/ComboBox.h>
#include <vrk07/platform/ui/DataExchange.h>
#include <vrk07/platform/ui/Edit.h>
#include <vrk07/platform/ui/ListBox.h>
#include <vrk07/platform/ui/MessageMapMacros.h>
#include <vrk07/platform/ui/SpinButtonCtrl.h>
#include <vrk07/platform/ui/Static.h>

#include <cfloat>
#include <climits>
#include <cmath>

using namespace uitest;
using vrk::core::testing::MessageBoxRecorder;

namespace {

constexpr UINT IDC_NAME = 101, IDC_COUNT = 102, IDC_A = 103, IDC_B = 104, IDC_C = 105,
               IDC_CHECK = 106, IDC_LIST = 107, IDC_LABEL = 108;

// A dialog with a name, a count, three radio buttons, a check box and a combo box.
vrk::ui::DialogTemplate Form()
{
    return Template(
        "Form", 200, 140,
        {Item(IDC_LABEL, "Static", "&Name:", SS_LEFT, 7, 9, 30, 8),
         Item(IDC_NAME, "Edit", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 7, 80, 12),
         Item(static_cast<UINT>(IDC_STATIC), "Static", "Count:", SS_LEFT, 7, 25, 30, 8),
         Item(IDC_COUNT, "Edit", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 23, 40, 12),
         Item(IDC_A, "Button", "&Alpha", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 45, 50, 10),
         Item(IDC_B, "Button", "&Beta", BS_AUTORADIOBUTTON, 7, 57, 50, 10),
         Item(IDC_C, "Button", "&Gamma", BS_AUTORADIOBUTTON, 7, 69, 50, 10),
         Item(IDC_CHECK, "Button", "&Shown", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 7, 85, 60,
              10),
         Item(IDC_LIST, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 80, 45, 80, 60),
         Item(IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 90, 120, 50, 14),
         Item(IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 145, 120, 50, 14)});
}

class FormDlg : public Scripted<CDialog>
{
public:
    explicit FormDlg(const vrk::ui::DialogTemplate* t) { InitModalIndirect(t); }
    CString m_strName = "start";
    int m_nCount = 7;
    int m_nChoice = 1;
    int m_bShown = 1;
    int m_nPick = 0;
    CComboBox m_list;
    BOOL m_bInitResult = TRUE;

    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_LIST, m_list);
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDV_MaxChars(pDX, m_strName, 10);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        DDV_MinMaxInt(pDX, m_nCount, 0, 100);
        DDX_Radio(pDX, IDC_A, m_nChoice);
        DDX_Check(pDX, IDC_CHECK, m_bShown);
        DDX_CBIndex(pDX, IDC_LIST, m_nPick);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog(); // the fields go into the controls first
        m_list.AddString("red");
        m_list.AddString("green");
        m_list.AddString("blue");
        m_list.SetCurSel(m_nPick);
        if (!m_bInitResult)
            GetDlgItem(IDC_COUNT)->SetFocus();
        return m_bInitResult;
    }
    CWnd* Item(UINT id) { return GetDlgItem(static_cast<int>(id)); }
    CString Text(UINT id)
    {
        CString s;
        GetDlgItemText(static_cast<int>(id), s);
        return s;
    }
};

class DialogTest : public UiTest
{
protected:
    vrk::ui::DialogTemplate form = Form();
};

TEST_F(DialogTest, ControlsSitAtTheirDialogUnitPlacesInTheTemplateFont)
{
    FormDlg dlg(&form);
    dlg.script.Add([&] {
        CSize b = dlg.GetBaseUnits();
        ASSERT_GT(b.cx, 0);
        ASSERT_GT(b.cy, 0);
        CRect r;
        dlg.Item(IDC_NAME)->GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        EXPECT_EQ(r.left, ::MulDiv(40, b.cx, 4));
        EXPECT_EQ(r.top, ::MulDiv(7, b.cy, 8));
        EXPECT_EQ(r.Width(), ::MulDiv(120, b.cx, 4) - ::MulDiv(40, b.cx, 4));
        CRect client;
        dlg.GetClientRect(&client);
        EXPECT_EQ(client.Width(), ::MulDiv(200, b.cx, 4));
        EXPECT_EQ(client.Height(), ::MulDiv(140, b.cy, 8));
        CRect du(40, 7, 120, 19);
        dlg.MapDialogRect(&du);
        EXPECT_EQ(du, r);
        // The combo box is one field high; the rest of its 60 units is its list's.
        CRect combo;
        dlg.Item(IDC_LIST)->GetWindowRect(&combo);
        EXPECT_LT(combo.Height(), ::MulDiv(60, b.cy, 8));
        dlg.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DialogTest, InitDialogLoadsTheFieldsAndFocusesTheFirstTabStop)
{
    FormDlg dlg(&form);
    dlg.script.Add([&] {
        EXPECT_EQ(dlg.Text(IDC_NAME), "start");
        EXPECT_EQ(dlg.Text(IDC_COUNT), "7");
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_B), BST_CHECKED);
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_A), BST_UNCHECKED);
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CHECK), BST_CHECKED);
        EXPECT_EQ(dlg.m_list.GetCurSel(), 0);
        EXPECT_EQ(CWnd::GetFocus(), dlg.Item(IDC_NAME));
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, InitDialogReturningFalseKeepsTheFocusItChose)
{
    FormDlg dlg(&form);
    dlg.m_bInitResult = FALSE;
    dlg.script.Add([&] {
        EXPECT_EQ(CWnd::GetFocus(), dlg.Item(IDC_COUNT));
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}

TEST_F(DialogTest, TypingAndEnterExchangeTheFieldsAndEndWithOk)
{
    FormDlg dlg(&form);
    dlg.script.Add([&] {
        input.TypeText("Bob"); // replaces the selected "start"
        input.KeyPress(VK_TAB);
        input.TypeText("42");
        input.KeyPress(VK_TAB); // to the checked radio button of the group
        EXPECT_EQ(CWnd::GetFocus(), dlg.Item(IDC_B));
        input.KeyPress(VK_DOWN); // the next auto radio button is checked as it takes the focus
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_C), BST_CHECKED);
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_B), BST_UNCHECKED);
        input.KeyPress(VK_TAB);
        input.KeyPress(VK_SPACE); // unticks the check box
        input.KeyPress(VK_TAB);
        input.KeyPress(VK_DOWN); // the combo box: next item
        input.KeyPress(VK_RETURN);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, "Bob");
    EXPECT_EQ(dlg.m_nCount, 42);
    EXPECT_EQ(dlg.m_nChoice, 2);
    EXPECT_EQ(dlg.m_bShown, 0);
    EXPECT_EQ(dlg.m_nPick, 1);
}

TEST_F(DialogTest, EscapeAndTheCloseBoxCancelWithoutExchanging)
{
    for (bool escape : {true, false}) {
        FormDlg dlg(&form);
        dlg.script.Add([&] {
            input.TypeText("changed");
            if (escape)
                input.KeyPress(VK_ESCAPE);
            else
                dlg.SendMessage(WM_CLOSE);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_strName, "start");
    }
}

TEST_F(DialogTest, ShiftTabGoesBackAndTabWrapsAround)
{
    FormDlg dlg(&form);
    dlg.script.Add([&] {
        input.KeyPress(VK_TAB, MK_SHIFT); // from the first stop back to the last: Cancel
        EXPECT_EQ(CWnd::GetFocus(), dlg.Item(IDCANCEL));
        input.KeyPress(VK_TAB);
        EXPECT_EQ(CWnd::GetFocus(), dlg.Item(IDC_NAME));
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}

TEST_F(DialogTest, MnemonicsFocusAndPress)
{
    FormDlg dlg(&form);
    dlg.script.Add([&] {
        // Alt+A checks Alpha; Alt+S unticks Shown; Alt+N (a label) moves to the edit after it.
        input.KeyPress(VK_TAB);
        WM().SetKeyDown(VK_MENU, true);
        input.KeyPress('A');
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_A), BST_CHECKED);
        EXPECT_EQ(CWnd::GetFocus(), dlg.Item(IDC_A));
        input.KeyPress('S');
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CHECK), BST_UNCHECKED);
        input.KeyPress('N');
        EXPECT_EQ(CWnd::GetFocus(), dlg.Item(IDC_NAME));
        WM().SetKeyDown(VK_MENU, false);
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}

// A number that does not parse, or that the field's type cannot hold, is refused: the classic
// message, the focus and selection on the control, the dialog still open, the field unchanged.
// A number out of a DDV range is refused the same way, but (as classic) the DDX before it has
// already stored it.
TEST_F(DialogTest, BadNumbersAreRefusedAndNothingIsStored)
{
    struct Case
    {
        const char* typed;
        const char* message;
        int stored;
    };
    const Case cases[] = {
        {"abc", "Please enter an integer.", 7},
        {"12abc", "Please enter an integer.", 7},
        {"99999999999", "Please enter an integer.", 7},
        {"", "Please enter an integer.", 7},
        {"1e3", "Please enter an integer.", 7},
        {"-5", "Please enter an integer between 0 and 100.", -5},
        {"101", "Please enter an integer between 0 and 100.", 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        MessageBoxRecorder boxes;
        FormDlg dlg(&form);
        bool stillOpen = false;
        dlg.script.Add([&] {
            dlg.SetDlgItemText(IDC_COUNT, c.typed);
            input.KeyPress(VK_RETURN);
            stillOpen = ::IsWindow(dlg.m_hWnd) != FALSE;
            EXPECT_EQ(CWnd::GetFocus(), dlg.Item(IDC_COUNT));
            int s = 0, e = 0;
            static_cast<CEdit*>(dlg.Item(IDC_COUNT))->GetSel(s, e);
            EXPECT_EQ(s, 0);
            EXPECT_EQ(e, static_cast<int>(std::string(c.typed).size()));
            dlg.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
        EXPECT_EQ(dlg.m_nCount, c.stored);
    }
}

TEST_F(DialogTest, AnOverlongTextIsRefusedAndTheEditIsLimited)
{
    MessageBoxRecorder boxes;
    FormDlg dlg(&form);
    dlg.script.Add([&] {
        // Loading limited the edit to ten characters: typing stops there.
        input.TypeText("abcdefghijklmnop");
        EXPECT_EQ(dlg.Text(IDC_NAME), "abcdefghij");
        // A text set by the program is not limited; the exchange refuses it.
        dlg.SetDlgItemText(IDC_NAME, "abcdefghijklmnop");
        EXPECT_FALSE(dlg.UpdateData(TRUE));
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes[0].text, "Please enter no more than 10 characters.");
}

TEST_F(DialogTest, AModalDialogNobodyDrivesEndsAsCancelled)
{
    FormDlg dlg(&form);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, BadTemplatesCreateNoDialog)
{
    vrk::ui::DialogTemplate unknown = Form();
    unknown.items.push_back(Item(300, "NoSuchClass", "", 0, 0, 0, 10, 10));
    FormDlg a(&unknown);
    EXPECT_EQ(a.DoModal(), -1);
    EXPECT_EQ(a.m_hWnd, nullptr);

    // A template of zero size still makes a (tiny) dialog that runs and ends.
    vrk::ui::DialogTemplate empty = Template("Empty", 0, 0, {});
    FormDlg b(&empty);
    b.script.Add([&] {
        CRect r;
        b.GetClientRect(&r);
        EXPECT_TRUE(r.IsRectEmpty());
        b.EndDialog(IDOK);
    });
    EXPECT_EQ(b.DoModal(), IDOK);

    // No template registered under the number.
    CDialog c(54321u);
    EXPECT_EQ(c.DoModal(), -1);
}

TEST_F(DialogTest, RegisteredTemplatesAreFoundByNumberAndName)
{
    vrk::ui::RegisterDialogTemplate(4711, form);
    EXPECT_NE(vrk::ui::FindDialogTemplate(4711u), nullptr);
    EXPECT_EQ(vrk::ui::FindDialogTemplate(MAKEINTRESOURCE(4711)),
              vrk::ui::FindDialogTemplate(4711u));
    EXPECT_EQ(vrk::ui::FindDialogTemplate("#4711"), vrk::ui::FindDialogTemplate(4711u));
    Scripted<CDialog> dlg(4711u);
    dlg.script.Add([&] {
        EXPECT_NE(dlg.GetDlgItem(IDC_NAME), nullptr);
        dlg.EndDialog(77);
    });
    EXPECT_EQ(dlg.DoModal(), 77);
    vrk::ui::UnregisterDialogTemplate(4711);
    EXPECT_EQ(vrk::ui::FindDialogTemplate(4711u), nullptr);
}

TEST_F(DialogTest, ModelessDialogsShowAndGo)
{
    vrk::ui::DialogTemplate t = Form();
    t.dwStyle |= WS_VISIBLE;
    FormDlg dlg(&t);
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.Text(IDC_NAME), "start");
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DialogTest, RadioGroupHelpers)
{
    vrk::ui::DialogTemplate t = Form();
    FormDlg dlg(&t);
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    dlg.CheckRadioButton(IDC_A, IDC_C, IDC_C);
    EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_A, IDC_C), static_cast<int>(IDC_C));
    dlg.CheckRadioButton(IDC_A, IDC_C, 0);
    EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_A, IDC_C), 0);
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_nChoice, -1);
    dlg.DestroyWindow();
}

TEST_F(DialogTest, ExchangeNamingAMissingControlFailsQuietly)
{
    struct Missing : CDialog
    {
        int v = 3;
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 999, v); }
    };
    vrk::ui::DialogTemplate t = Form();
    Missing dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.v, 3);
    dlg.DestroyWindow();
}

TEST_F(DialogTest, LoadedDoublesAreTakenBackOnSaving)
{
    struct Real : CDialog
    {
        double v = 0;
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_NAME, v); }
    };
    vrk::ui::DialogTemplate t = Form();
    Real dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    MessageBoxRecorder boxes;
    struct Case
    {
        double value;
        const char* shown;
    };
    // Fifteen digits as classic, except where they would round past the largest double.
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {1e308, "1e+308"},
        {1.797693134862315e308, "1.79769313486231e+308"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {-DBL_MAX, "-1.7976931348623157e+308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        dlg.v = c.value;
        ASSERT_TRUE(dlg.UpdateData(FALSE));
        CString shown;
        dlg.GetDlgItemText(IDC_NAME, shown);
        EXPECT_EQ(shown, c.shown);
        dlg.v = 0;
        EXPECT_TRUE(dlg.UpdateData(TRUE));
        EXPECT_NEAR(dlg.v, c.value, std::fabs(c.value) * 1e-14);
    }
    EXPECT_EQ(boxes.Count(), 0);
    dlg.DestroyWindow();
}

} // namespace

namespace {

// A host window that is no dialog, with a nested page, driving the keyboard through
// IsDialogMessage itself: Tab enters and leaves the page, the arrows step a radio group past
// the frame inside it, the spin's buddy hands Up to the spin, Alt+letter presses, and Enter
// on a page's push button reaches the page.
TEST_F(DialogTest, AnyWindowGetsTheDialogKeysThroughIsDialogMessage)
{
    LogWnd host, page;
    std::vector<UINT> hostCommands, pageCommands;
    host.onMessage = [&](UINT m, WPARAM w, LPARAM) {
        if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED)
            hostCommands.push_back(LOWORD(w));
    };
    page.onMessage = [&](UINT m, WPARAM w, LPARAM) {
        if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED)
            pageCommands.push_back(LOWORD(w));
    };
    ASSERT_TRUE(
        host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    const DWORD vis = WS_CHILD | WS_VISIBLE;
    CEdit first, buddy;
    CButton go, box, a, b, apply;
    CSpinButtonCtrl spin;
    ASSERT_TRUE(first.Create(vis | WS_BORDER | WS_TABSTOP, CRect(5, 5, 100, 25), &host, 1));
    ASSERT_TRUE(page.CreateEx(WS_EX_CONTROLPARENT, nullptr, "", vis, 0, 40, 300, 200, host.m_hWnd,
                              reinterpret_cast<HMENU>(2)));
    ASSERT_TRUE(box.Create("Frame", vis | BS_GROUPBOX, CRect(0, 0, 200, 100), &page, 10));
    ASSERT_TRUE(a.Create("A", vis | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                         CRect(10, 20, 80, 36), &page, 11));
    ASSERT_TRUE(b.Create("B", vis | BS_AUTORADIOBUTTON, CRect(10, 40, 80, 56), &page, 12));
    ASSERT_TRUE(
        buddy.Create(vis | WS_BORDER | WS_TABSTOP | WS_GROUP, CRect(10, 110, 80, 130), &page, 13));
    ASSERT_TRUE(spin.Create(vis | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ARROWKEYS,
                            CRect(80, 110, 96, 130), &page, 14));
    ASSERT_TRUE(apply.Create("Apply", vis | BS_PUSHBUTTON | WS_TABSTOP, CRect(10, 140, 80, 160),
                             &page, 15));
    ASSERT_TRUE(
        go.Create("&Go", vis | BS_PUSHBUTTON | WS_TABSTOP, CRect(5, 250, 80, 270), &host, 3));
    spin.SetRange(0, 10);
    spin.SetPos(4);

    auto send = [&](UINT message, UINT vk, bool shift = false) {
        WM().SetKeyDown(VK_SHIFT, shift);
        MSG m{::GetFocus(), message, vk, 0, 0, {0, 0}};
        BOOL taken = ::IsDialogMessage(host.m_hWnd, &m);
        WM().SetKeyDown(VK_SHIFT, false);
        input.Pump();
        return taken;
    };
    first.SetFocus();
    EXPECT_TRUE(send(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(CWnd::GetFocus(), &a); // into the page; the frame is no tab stop
    EXPECT_TRUE(send(WM_KEYDOWN, VK_DOWN));
    EXPECT_EQ(CWnd::GetFocus(), &b);
    EXPECT_EQ(b.GetCheck(), BST_CHECKED);
    EXPECT_TRUE(send(WM_KEYDOWN, VK_DOWN)); // round the group, past the frame
    EXPECT_EQ(CWnd::GetFocus(), &a);
    EXPECT_EQ(a.GetCheck(), BST_CHECKED);
    EXPECT_EQ(b.GetCheck(), BST_UNCHECKED);
    EXPECT_TRUE(send(WM_KEYDOWN, VK_UP));
    EXPECT_EQ(CWnd::GetFocus(), &b);
    EXPECT_TRUE(send(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(CWnd::GetFocus(), &buddy);
    EXPECT_TRUE(send(WM_KEYDOWN, VK_UP));
    EXPECT_EQ(LOWORD(spin.GetPos()), 5);
    EXPECT_TRUE(send(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(CWnd::GetFocus(), &apply);
    EXPECT_TRUE(send(WM_KEYDOWN, VK_RETURN));
    EXPECT_EQ(pageCommands, (std::vector<UINT>{12, 11, 12, 15})); // the radios, then Apply
    EXPECT_TRUE(send(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(CWnd::GetFocus(), &go);
    EXPECT_TRUE(send(WM_KEYDOWN, VK_TAB, true));
    EXPECT_EQ(CWnd::GetFocus(), &apply);
    EXPECT_TRUE(send(WM_SYSKEYDOWN, 'G'));
    EXPECT_EQ(CWnd::GetFocus(), &go);
    EXPECT_EQ(hostCommands, std::vector<UINT>{3});
    // Keys that are no dialog keys reach the control.
    first.SetFocus();
    EXPECT_TRUE(send(WM_CHAR, 'x'));
    CString text;
    first.GetWindowText(text);
    EXPECT_EQ(text, "x");
    host.DestroyWindow();
}

} // namespace

namespace {

// A combo box with an edit field in a dialog: Tab selects the field's text, Enter closes an
// open list without ending the dialog, and the exchange takes the typed text even where no
// item has it.
class PlaceDlg : public Scripted<CDialog>
{
public:
    explicit PlaceDlg(const vrk::ui::DialogTemplate* t) { InitModalIndirect(t); }
    CString m_strPlace = "Bern";
    void DoDataExchange(CDataExchange* pDX) override { DDX_CBString(pDX, 201, m_strPlace); }
    BOOL OnInitDialog() override
    {
        for (const char* t : {"Basel", "Bern", "Chur"})
            SendDlgItemMessage(201, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        return CDialog::OnInitDialog();
    }
};

TEST_F(DialogTest, AComboFieldTypesInADialogAndExchangesItsText)
{
    vrk::ui::DialogTemplate t =
        Template("Place", 160, 80,
                 {Item(200, "Edit", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 7, 60, 12),
                  Item(201, "ComboBox", "",
                       CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 7, 25, 80, 60),
                  Item(IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 60, 50, 14)});
    PlaceDlg dlg(&t);
    dlg.script.Add([&] {
        CString loaded;
        dlg.GetDlgItemText(201, loaded);
        EXPECT_EQ(loaded, "Bern") << "loaded into the field";
        input.KeyPress(VK_TAB);
        CComboBox* combo = static_cast<CComboBox*>(dlg.GetDlgItem(201));
        EXPECT_EQ(CWnd::GetFocus()->GetParent(), combo);
        EXPECT_EQ(combo->GetEditSel(), static_cast<DWORD>(MAKELONG(0, 4)));
        input.KeyPress(VK_F4);
        EXPECT_TRUE(combo->GetDroppedState());
        input.KeyPress(VK_RETURN);
        EXPECT_FALSE(combo->GetDroppedState());
        EXPECT_TRUE(::IsWindowVisible(dlg.m_hWnd)) << "Enter only closed the list";
        input.TypeText("Thun");
        input.KeyPress(VK_TAB);
        EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(IDOK));
        input.KeyPress(VK_RETURN);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strPlace, "Thun");
}

} // namespace

namespace {

// A label that picks its own colours through the reflected message.
class GreenLabel : public CStatic
{
public:
    CBrush m_brush{RGB(0, 160, 0)};
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
    {
        kind = nCtlColor;
        pDC->SetTextColor(RGB(255, 255, 255));
        return m_brush;
    }
    UINT kind = 99;
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(GreenLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()
// clang-format on

// A dialog that colours some of its controls and itself, and records what it was asked.
class ColourDlg : public Scripted<CDialog>
{
public:
    explicit ColourDlg(const vrk::ui::DialogTemplate* t) { InitModalIndirect(t); }
    CBrush m_yellow{RGB(255, 255, 0)}, m_blue{RGB(0, 0, 200)};
    GreenLabel m_green;
    std::vector<std::pair<UINT, int>> asked; // kind and control identifier
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 302, m_green); }
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        HBRUSH hbr = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
        asked.push_back({nCtlColor, pWnd ? pWnd->GetDlgCtrlID() : -1});
        if (nCtlColor == CTLCOLOR_DLG)
            return m_blue;
        if (pWnd && pWnd->GetDlgCtrlID() == 301)
            return m_yellow;
        if (pWnd && pWnd->GetDlgCtrlID() == 303)
            pDC->SetTextColor(RGB(255, 0, 0)); // the default background, red text
        return hbr;
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(ColourDlg, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()
// clang-format on

// Each control asks its parent for its colours before it paints, with the classic kind; a
// returned brush paints the background, a control's own reflected answer comes first, and
// the defaults stay classic. The dialog's handler is asked first; its base offers the message
// to the control.
TEST_F(DialogTest, ControlsAskTheirParentForTheirColoursBeforePainting)
{
    vrk::ui::DialogTemplate t =
        Template("Colours", 200, 120,
                 {Item(301, "Static", "Yellow", SS_LEFT, 7, 7, 60, 10),
                  Item(302, "Static", "Green", SS_LEFT, 7, 20, 60, 10),
                  Item(303, "Edit", "", WS_BORDER | WS_TABSTOP, 7, 34, 60, 12),
                  Item(304, "ListBox", "", WS_BORDER | WS_TABSTOP, 7, 50, 60, 30),
                  Item(305, "Button", "Tick", BS_AUTOCHECKBOX | WS_TABSTOP, 80, 7, 60, 10),
                  Item(IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 100, 50, 14),
                  Item(306, "Static", "Plain", SS_LEFT, 80, 20, 60, 10)});
    ColourDlg dlg(&t);
    dlg.script.Add([&] {
        dlg.Invalidate();
        dlg.UpdateWindow();
        auto has = [&](UINT kind, int id) {
            return std::find(dlg.asked.begin(), dlg.asked.end(), std::make_pair(kind, id)) !=
                   dlg.asked.end();
        };
        EXPECT_TRUE(std::any_of(dlg.asked.begin(), dlg.asked.end(),
                                [](auto& a) { return a.first == CTLCOLOR_DLG; }));
        EXPECT_TRUE(has(CTLCOLOR_STATIC, 301));
        EXPECT_TRUE(has(CTLCOLOR_EDIT, 303));
        EXPECT_TRUE(has(CTLCOLOR_LISTBOX, 304));
        EXPECT_TRUE(has(CTLCOLOR_STATIC, 305)) << "a check box asks as a static";
        EXPECT_TRUE(has(CTLCOLOR_BTN, IDOK));
        EXPECT_EQ(dlg.m_green.kind, CTLCOLOR_STATIC);

        CRect r;
        dlg.GetClientRect(&r);
        EXPECT_EQ(InputDriver::PixelShown(&dlg, r.right - 3, r.bottom / 2), RGB(0, 0, 200));
        CWnd* yellow = dlg.GetDlgItem(301);
        CRect yr;
        yellow->GetClientRect(&yr);
        EXPECT_EQ(InputDriver::PixelShown(yellow, yr.right - 2, yr.bottom - 1), RGB(255, 255, 0));
        CRect gr;
        dlg.m_green.GetClientRect(&gr);
        EXPECT_EQ(InputDriver::PixelShown(&dlg.m_green, gr.right - 2, gr.bottom - 1),
                  RGB(0, 160, 0));
        CWnd* plain = dlg.GetDlgItem(306);
        EXPECT_EQ(InputDriver::PixelShown(plain, 1, 1), ::GetSysColor(COLOR_BTNFACE))
            << "classic default";
        CWnd* list = dlg.GetDlgItem(304);
        EXPECT_EQ(InputDriver::PixelShown(list, 3, 3), ::GetSysColor(COLOR_WINDOW));
        // The edit keeps the default background and draws its text in the parent's red.
        CEdit* edit = static_cast<CEdit*>(dlg.GetDlgItem(303));
        edit->SetWindowText("WWWW");
        edit->SetSel(0, 0);
        dlg.UpdateWindow();
        CRect er;
        edit->GetClientRect(&er);
        EXPECT_EQ(InputDriver::PixelShown(edit, er.right - 2, er.bottom - 2),
                  ::GetSysColor(COLOR_WINDOW));
        bool red = false;
        for (int x = 0; x < er.right && !red; ++x)
            for (int y = 0; y < er.bottom && !red; ++y) {
                COLORREF c = InputDriver::PixelShown(edit, x, y);
                red = GetRValue(c) > 180 && GetGValue(c) < 90 && GetBValue(c) < 90;
            }
        EXPECT_TRUE(red) << "the text in the colour the parent set";
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}

} // namespace
