// The dialog demo's windows: a dialog that holds every control, a two-page property sheet and
// a frame with a menu that opens them. Shared by the demo program and its headless test.
#pragma once

#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/ui/Button.h>
#include <vrk07/platform/ui/ComboBox.h>
#include <vrk07/platform/ui/DataExchange.h>
#include <vrk07/platform/ui/Dialog.h>
#include <vrk07/platform/ui/DialogTemplate.h>
#include <vrk07/platform/ui/FrameWnd.h>
#include <vrk07/platform/ui/ListBox.h>
#include <vrk07/platform/ui/Menu.h>
#include <vrk07/platform/ui/MessageMapMacros.h>
#include <vrk07/platform/ui/PropertyPage.h>
#include <vrk07/platform/ui/PropertySheet.h>
#include <vrk07/platform/ui/SpinButtonCtrl.h>

#include <functional>
#include <string>

namespace demo {

// Supplies the windows of a small control showcase, whose layouts are built in code instead of
// being loaded from resources. RegisterTemplates files the layouts under their IDD_ numbers, and
// the dialog and page classes look theirs up by the same numbers, so it has to run before one of
// them is opened. DemoFrame starts everything from its menu: OnDialog runs a fresh EveryControlDlg
// and keeps its outcome as text, while OnSheet runs two pages that are members of the frame.
// Values travel between controls and members through each class's DoDataExchange. The result
// fields, m_strLast and the m_ack callback let a calling program follow what happened.
enum : UINT
{
    IDD_EVERY = 9100,
    IDD_PAGE_LINE = 9200,
    IDD_PAGE_TEXT = 9201,
    IDC_NAME = 1001,
    IDC_SIZE,
    IDC_SPIN,
    IDC_SOLID,
    IDC_DASHED,
    IDC_DOTTED,
    IDC_SMOOTH,
    IDC_COLOR,
    IDC_UNITS,
    IDC_WIDTH,
    IDC_TITLE,
    IDC_BOLD,
    IDC_FONT,
    ID_FILE_DIALOG = 2001,
    ID_FILE_SHEET,
    ID_FILE_EXIT,
};

inline vrk::ui::DialogItemTemplate Item(UINT id, const char* cls, const char* text, DWORD style,
                                        short x, short y, short cx, short cy)
{
    vrk::ui::DialogItemTemplate it;
    it.nID = id;
    it.strClass = cls;
    it.strText = text;
    it.dwStyle = style;
    it.x = x;
    it.y = y;
    it.cx = cx;
    it.cy = cy;
    return it;
}

// Call this before a dialog or the sheet is opened; both programs do so before they construct the
// frame.
inline void RegisterTemplates()
{
    const UINT none = static_cast<UINT>(IDC_STATIC);
    vrk::ui::DialogTemplate every;
    every.dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    every.strCaption = "Every Control";
    every.cx = 250;
    every.cy = 150;
    // The order of the items matters as much as their positions. It is the tab order, and a
    // label's mnemonic moves the focus to the control after it. UDS_AUTOBUDDY takes the preceding
    // control as the spin button's partner, so IDC_SPIN must stay right behind IDC_SIZE. WS_GROUP
    // on IDC_SOLID opens the radio group and the one on IDC_SMOOTH ends it, leaving exactly three
    // buttons in between.
    every.items = {
        Item(none, "Static", "&Name:", SS_LEFT, 7, 9, 40, 8),
        Item(IDC_NAME, "Edit", "", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 50, 7, 80, 12),
        Item(none, "Static", "Si&ze:", SS_LEFT, 7, 25, 40, 8),
        Item(IDC_SIZE, "Edit", "", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 50, 23, 34, 12),
        Item(IDC_SPIN, "msctls_updown32", "",
             UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 84, 23, 10, 12),
        Item(none, "Static", "pts.", SS_LEFT, 90, 25, 20, 8),
        Item(none, "Button", "Line", BS_GROUPBOX, 7, 42, 123, 62),
        Item(IDC_SOLID, "Button", "&Solid", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 54, 60,
             10),
        Item(IDC_DASHED, "Button", "&Dashed", BS_AUTORADIOBUTTON, 14, 66, 60, 10),
        Item(IDC_DOTTED, "Button", "D&otted", BS_AUTORADIOBUTTON, 14, 78, 60, 10),
        Item(IDC_SMOOTH, "Button", "S&mooth line", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 14, 90,
             80, 10),
        Item(none, "Static", "&Font:", SS_LEFT, 7, 112, 40, 8),
        Item(IDC_FONT, "ComboBox", "",
             CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 50,
             110, 80, 60),
        Item(none, "Static", "&Colour:", SS_LEFT, 140, 9, 40, 8),
        Item(IDC_COLOR, "ComboBox", "",
             CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
             180, 7, 60, 90),
        Item(none, "Static", "&Units:", SS_LEFT, 140, 25, 40, 8),
        Item(IDC_UNITS, "ListBox", "", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
             140, 36, 100, 68),
        Item(IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 136, 128, 50, 14),
        Item(IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 192, 128, 50, 14),
    };
    vrk::ui::RegisterDialogTemplate(IDD_EVERY, every);

    vrk::ui::DialogTemplate line;
    line.dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    line.strCaption = "Line";
    line.cx = 200;
    line.cy = 90;
    line.items = {
        Item(none, "Static", "&Width:", SS_LEFT, 7, 9, 40, 8),
        Item(IDC_WIDTH, "Edit", "", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 50, 7, 40, 12),
        Item(IDC_SMOOTH, "Button", "S&mooth", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 27, 80, 10),
    };
    vrk::ui::RegisterDialogTemplate(IDD_PAGE_LINE, line);

    // Starts as a copy, so both pages keep the same style and 200 by 90 size; the caption and the
    // items are then replaced.
    vrk::ui::DialogTemplate text = line;
    text.strCaption = "Text";
    text.items = {
        Item(none, "Static", "&Title:", SS_LEFT, 7, 9, 40, 8),
        Item(IDC_TITLE, "Edit", "", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 50, 7, 120, 12),
        Item(IDC_BOLD, "Button", "&Bold", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 27, 80, 10),
    };
    vrk::ui::RegisterDialogTemplate(IDD_PAGE_TEXT, text);
}

// The standard colours, drawn as swatches.
class ColorCombo : public CComboBox
{
public:
    // The item data is the colour itself. The swatch is inset by 3 and 2 pixels, which leaves a
    // margin where the selection frame can show without covering it.
    void DrawItem(LPDRAWITEMSTRUCT p) override
    {
        CDC* dc = CDC::FromHandle(p->hDC);
        CRect r(p->rcItem);
        COLORREF c = static_cast<COLORREF>(p->itemData);
        CRect sw = r;
        sw.DeflateRect(3, 2);
        dc->FillSolidRect(&sw, c);
        dc->Draw3dRect(&sw, RGB(0, 0, 0), RGB(0, 0, 0));
        if (p->itemState & ODS_SELECTED) {
            // The complement contrasts with the swatch: blue (0, 0, 255) gets a yellow (255, 255,
            // 0) frame.
            CBrush frame(RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)));
            dc->FrameRect(&r, &frame);
        }
    }
    void MeasureItem(LPMEASUREITEMSTRUCT p) override { p->itemHeight = 18; }
    // CBS_SORT makes the list ask this for the place of each colour being added, since there are
    // no strings to compare.
    int CompareItem(LPCOMPAREITEMSTRUCT p) override
    {
        DWORD a = static_cast<DWORD>(p->itemData1), b = static_cast<DWORD>(p->itemData2);
        if (a == b)
            return 0;
        // Darker colours come first by the sum of their channels: black is 0, pure red 255, yellow
        // 510 and white 765.
        int sa = GetRValue(a) + GetGValue(a) + GetBValue(a),
            sb = GetRValue(b) + GetGValue(b) + GetBValue(b);
        if (sa != sb)
            return sa < sb ? -1 : 1;
        if (GetBValue(a) > GetBValue(b) || GetGValue(a) > GetGValue(b) ||
            GetRValue(a) > GetRValue(b))
            return -1;
        return 1;
    }
};

// The members hold the starting values and, after OK, the results, so a caller sets them before
// DoModal and reads them once it returns.
class EveryControlDlg : public CDialog
{
public:
    explicit EveryControlDlg(CWnd* pParent = nullptr)
        : CDialog(static_cast<UINT>(IDD_EVERY), pParent)
    {
    }
    CString m_strName = "Flow";
    int m_nSize = 6;
    // Zero-based position in the radio group: 0 solid, 1 dashed, 2 dotted.
    int m_nLine = 0;
    int m_bSmooth = 1;
    // A position in the sorted list, not a COLORREF; changing the colours or CompareItem changes
    // what a stored index means.
    int m_nColor = 1;
    CString m_strUnit = "SI";
    CString m_strFont = "Helvetica";
    std::function<void(const std::string&)> m_ack; // live runs: says what was handled
    ColorCombo m_color;
    CListBox m_units;
    CSpinButtonCtrl m_spin;

    // Runs in both directions, members to controls and back. The DDX_Control lines come first so
    // that the control objects are attached before values are exchanged. Each DDV_ check directly
    // follows the DDX_ line of its field, because a failed check returns the focus to the control
    // exchanged last. A size of 80, for example, fails the 2 to 72 check and OK leaves the dialog
    // open.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_SPIN, m_spin);
        DDX_Control(pDX, IDC_COLOR, m_color);
        DDX_Control(pDX, IDC_UNITS, m_units);
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDV_MaxChars(pDX, m_strName, 20);
        DDX_Text(pDX, IDC_SIZE, m_nSize);
        DDV_MinMaxInt(pDX, m_nSize, 2, 72);
        DDX_Radio(pDX, IDC_SOLID, m_nLine);
        DDX_Check(pDX, IDC_SMOOTH, m_bSmooth);
        DDX_CBIndex(pDX, IDC_COLOR, m_nColor);
        DDX_LBString(pDX, IDC_UNITS, m_strUnit);
        DDX_CBString(pDX, IDC_FONT, m_strFont);
    }
    BOOL OnInitDialog() override
    {
        // The lists are filled before the fields go into the controls.
        UpdateData(FALSE); // attaches the control objects
        static const COLORREF colours[] = {RGB(0, 0, 0),     RGB(0, 0, 255),    RGB(255, 0, 0),
                                           RGB(0, 255, 0),   RGB(0, 255, 255),  RGB(255, 0, 255),
                                           RGB(255, 255, 0), RGB(255, 255, 255)};
        m_color.ResetContent();
        // The combo box is owner-drawn without CBS_HASSTRINGS, so the "pointer" is stored as item
        // data and not read as text. Adding that style would make the list treat colour values as
        // addresses.
        for (COLORREF c : colours)
            m_color.AddString(reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(c)));
        m_units.ResetContent();
        for (const char* u : {"SI", "ENGLISH", "METRIC", "MKS"})
            m_units.AddString(u);
        // The font box has no control object, so it is filled by messages to its ID.
        for (const char* f : {"Helvetica", "Times", "Courier", "Arial"})
            SendDlgItemMessage(IDC_FONT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f));
        // Keep this range equal to the DDV_MinMaxInt limits of m_nSize, so the arrows cannot reach
        // a size that the check refuses.
        m_spin.SetRange(2, 72);
        // The first pass met empty lists and had nothing to select; this one selects the colour,
        // unit and font.
        UpdateData(FALSE);
        if (m_ack)
            m_ack("dialog");
        return TRUE;
    }
    afx_msg void OnNameChange()
    {
        // Reads the control, because m_strName keeps its old value until the fields are saved.
        CString s;
        GetDlgItemText(IDC_NAME, s);
        if (m_ack)
            m_ack("name=" + std::string(s));
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
inline BEGIN_MESSAGE_MAP(EveryControlDlg, CDialog)
    ON_EN_CHANGE(IDC_NAME, OnNameChange)
END_MESSAGE_MAP()
    // clang-format on

    class LinePage : public CPropertyPage
{
public:
    LinePage() : CPropertyPage(static_cast<UINT>(IDD_PAGE_LINE)) {}
    int m_nWidth = 25;
    int m_bSmooth = 0;
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_WIDTH, m_nWidth);
        DDV_MinMaxInt(pDX, m_nWidth, 0, 1000);
        DDX_Check(pDX, IDC_SMOOTH, m_bSmooth);
    }
};

class TextPage : public CPropertyPage
{
public:
    TextPage() : CPropertyPage(static_cast<UINT>(IDD_PAGE_TEXT)) {}
    CString m_strTitle = "Pressure";
    int m_bBold = 1;
    // The title has no length check here, unlike the name in EveryControlDlg.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_TITLE, m_strTitle);
        DDX_Check(pDX, IDC_BOLD, m_bBold);
    }
};

class DemoFrame : public CFrameWnd
{
public:
    CMenu m_menu;
    // -2 means not opened yet; it differs from IDOK (1), IDCANCEL (2) and the -1 of a failed
    // DoModal.
    int m_nDialogResult = -2;
    int m_nSheetResult = -2;
    // As members, the pages keep their values from one opening of the sheet to the next, whereas
    // the dialog starts from its defaults each time.
    LinePage m_line;
    TextPage m_text;
    // Set just while OnDialog is inside DoModal, and null otherwise. It points to a local object,
    // so don't keep a copy.
    EveryControlDlg* m_pDialog = nullptr;

    BOOL Make()
    {
        if (!Create(nullptr, "VRK07 dialog demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                    CRect(20, 20, 660, 500)))
            return FALSE;
        CMenu file;
        file.CreatePopupMenu();
        file.AppendMenu(MF_STRING, ID_FILE_DIALOG, "&Every Control...\tCtrl+E");
        file.AppendMenu(MF_STRING, ID_FILE_SHEET, "&Properties...");
        file.AppendMenu(MF_SEPARATOR);
        file.AppendMenu(MF_STRING, ID_FILE_EXIT, "E&xit");
        m_menu.CreateMenu();
        // Detach hands the popup to m_menu; otherwise the destructor of the local file object
        // would destroy it when Make returns.
        m_menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
        return SetMenu(&m_menu);
    }
    std::function<void(const std::string&)> m_ack;
    afx_msg void OnDialog()
    {
        EveryControlDlg dlg(this);
        dlg.m_ack = m_ack;
        m_pDialog = &dlg;
        m_nDialogResult = static_cast<int>(dlg.DoModal());
        m_pDialog = nullptr;
        // Built after Cancel as well, so read it together with m_nDialogResult. The untouched
        // defaults give "Flow size=6 line=0 smooth=1 color=1 unit=SI font=Helvetica".
        m_strLast = std::string(dlg.m_strName) + " size=" + std::to_string(dlg.m_nSize) +
                    " line=" + std::to_string(dlg.m_nLine) +
                    " smooth=" + std::to_string(dlg.m_bSmooth) +
                    " color=" + std::to_string(dlg.m_nColor) +
                    " unit=" + std::string(dlg.m_strUnit) + " font=" + std::string(dlg.m_strFont);
        if (m_ack)
            m_ack("closed " + std::to_string(m_nDialogResult) + " " + m_strLast);
    }
    // Reports the popup's position in the menu bar, so opening File gives "menu 0".
    afx_msg void OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu)
    {
        (void)pMenu;
        (void)bSysMenu;
        if (m_ack)
            m_ack("menu " + std::to_string(nIndex));
    }
    afx_msg void OnSheet()
    {
        // The sheet is local but borrows the pages by address; the order of the AddPage calls is
        // the order of the tabs.
        CPropertySheet sheet("Chart Properties", this);
        sheet.AddPage(&m_line);
        sheet.AddPage(&m_text);
        m_nSheetResult = static_cast<int>(sheet.DoModal());
    }
    afx_msg void OnExit() { DestroyWindow(); }
    std::string m_strLast;
    DECLARE_MESSAGE_MAP()
};

// clang-format off
inline BEGIN_MESSAGE_MAP(DemoFrame, CFrameWnd)
    ON_COMMAND(ID_FILE_DIALOG, OnDialog)
    ON_COMMAND(ID_FILE_SHEET, OnSheet)
    ON_COMMAND(ID_FILE_EXIT, OnExit)
    ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()
// clang-format on

} // namespace demo
