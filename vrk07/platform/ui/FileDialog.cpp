/*
 * Runs a modal open or save dialog from a template built in memory and filled from the file
 * system. DoModal builds the template and starts the modal loop, OnInitDialog loads the filter
 * combo box and the name, and Fill lists the current folder. User actions arrive in OnCommand and
 * OnOK and end in Accept, which either moves to another folder or checks the path and stores it.
 * The steps share m_folder, m_ofn.nFilterIndex and m_path; m_path is empty unless the last run
 * ended with IDOK.
 */
#include <vrk07/platform/ui/FileDialog.h>

#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/platform/ui/ControlTypes.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fnmatch.h>
#include <system_error>

namespace fs = std::filesystem;

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

constexpr UINT IDC_FOLDER = 1121, IDC_DIRS = 1122, IDC_FILES = 1120, IDC_FILENAME = 1152,
               IDC_TYPES = 1136;

vrk::ui::DialogItemTemplate Item(UINT id, const char* cls, const char* text, DWORD style, short x,
                                 short y, short cx, short cy)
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

// Cuts the string at each bar and pairs label with pattern: "PNG|*.png||" gives the parts "PNG",
// "*.png" and "", hence one pair. A null filter gives no pairs.
std::vector<std::pair<std::string, std::string>> ParseFilter(const char* f)
{
    std::vector<std::pair<std::string, std::string>> out;
    if (!f)
        return out;
    std::vector<std::string> parts;
    std::string cur;
    for (const char* p = f; *p; ++p) {
        if (*p == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    // A last piece without a closing bar still counts, so "PNG|*.png" gives the same pair.
    if (!cur.empty())
        parts.push_back(cur);
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].empty())
            out.emplace_back(parts[i], parts[i + 1]);
    return out;
}

} // namespace

// The default extension and the first name are copied here, and Accept and OnInitDialog use those
// copies, not the pointers in m_ofn.
CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                         DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CDialog(static_cast<UINT>(0), pParentWnd), m_ofn{}, m_bOpenFileDialog(bOpenFileDialog),
      m_defExt(lpszDefExt ? lpszDefExt : ""), m_initialName(lpszFileName ? lpszFileName : "")
{
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hwndOwner = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    m_ofn.Flags = dwFlags;
    m_ofn.nFilterIndex = 1;
    // Points into this object, so the pointer is good only as long as the dialog object lives.
    m_ofn.lpstrFile = m_szFile;
    m_ofn.nMaxFile = sizeof m_szFile;
    m_ofn.lpstrDefExt = lpszDefExt;
    m_filters = ParseFilter(lpszFilter);
    std::error_code ec;
    // With an error code a failure leaves the folder empty instead of throwing.
    m_folder = fs::current_path(ec).string();
    // The buffer starts zeroed and its last byte is not written, so a cut name still ends in a
    // zero.
    std::strncpy(m_szFile, m_initialName.c_str(), sizeof m_szFile - 1);
}

CFileDialog::~CFileDialog() = default;

// Splits the chosen filter's pattern at semicolons and drops spaces: "*.png; *.jpg" gives "*.png"
// and "*.jpg".
std::vector<std::string> CFileDialog::Patterns() const
{
    std::vector<std::string> out;
    // The index counts from 1; a 0 is taken as the first filter as well.
    size_t index = m_ofn.nFilterIndex >= 1 ? m_ofn.nFilterIndex - 1 : 0;
    if (index < m_filters.size()) {
        std::string p = m_filters[index].second, cur;
        // The added semicolon flushes the last pattern, which has none of its own.
        for (char c : p + ";") {
            if (c == ';') {
                if (!cur.empty())
                    out.push_back(cur);
                cur.clear();
            } else if (c != ' ') {
                cur += c;
            }
        }
    }
    // No filters, an index past the end or a blank pattern all come here and list every file.
    if (out.empty())
        out.push_back("*");
    return out;
}

INT_PTR CFileDialog::DoModal()
{
    // An initial directory in m_ofn wins over SetFolder and over the working directory taken by
    // the constructor.
    if (m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir)
        m_folder = m_ofn.lpstrInitialDir;
    const UINT none = static_cast<UINT>(IDC_STATIC);
    m_template = vrk::ui::DialogTemplate();
    m_template.dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    m_template.strCaption =
        m_ofn.lpstrTitle ? m_ofn.lpstrTitle : (m_bOpenFileDialog ? "Open" : "Save As");
    m_template.cx = 280;
    m_template.cy = 176;
    m_template.items = {
        Item(none, "Static", m_bOpenFileDialog ? "Look &in:" : "Save &in:", SS_LEFT, 7, 8, 40, 8),
        Item(IDC_FOLDER, "Static", "", SS_LEFT | SS_NOPREFIX | SS_SUNKEN, 50, 6, 223, 12),
        Item(IDC_DIRS, "ListBox", "", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
             7, 24, 100, 100),
        Item(IDC_FILES, "ListBox", "", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
             113, 24, 160, 100),
        Item(none, "Static", "File &name:", SS_LEFT, 7, 133, 50, 8),
        Item(IDC_FILENAME, "Edit", "", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 62, 131, 150, 12),
        Item(none, "Static", "Files of &type:", SS_LEFT, 7, 152, 52, 8),
        Item(IDC_TYPES, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 62, 150, 150,
             60),
        Item(IDOK, "Button", m_bOpenFileDialog ? "&Open" : "&Save", BS_DEFPUSHBUTTON | WS_TABSTOP,
             220, 130, 53, 14),
        Item(IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 220, 149, 53, 14),
    };
    // The template is a member, so the pointer handed over stays valid while the modal loop runs.
    InitModalIndirect(&m_template, m_pParentWnd);
    // Drops the result of an earlier run of the same object before the new one starts.
    m_path.clear();
    INT_PTR r = CDialog::DoModal();
    if (r != IDOK)
        m_path.clear();
    // Returns the result through the buffer m_ofn.lpstrFile was set to; it holds at most 4095
    // bytes, while GetPathName gives the whole path.
    std::strncpy(m_szFile, m_path.c_str(), sizeof m_szFile - 1);
    m_szFile[sizeof m_szFile - 1] = '\0';
    return r;
}

BOOL CFileDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const auto& f : m_filters)
        SendDlgItemMessage(IDC_TYPES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.first.c_str()));
    // The combo box counts from 0, nFilterIndex from 1. The strings must be in before one can be
    // selected.
    SendDlgItemMessage(IDC_TYPES, CB_SETCURSEL,
                       m_ofn.nFilterIndex >= 1 ? m_ofn.nFilterIndex - 1 : 0, 0);
    SetDlgItemText(IDC_FILENAME, m_initialName.c_str());
    Fill();
    // The name takes the focus (its text selected), as classic.
    GotoDlgCtrl(GetDlgItem(IDC_FILENAME));
    // FALSE keeps the focus set above; TRUE would let the dialog give it to its default control.
    return FALSE;
}

// Rebuilds both lists from m_folder and the chosen patterns, so it must run after either of them
// changes.
void CFileDialog::Fill()
{
    SetDlgItemText(IDC_FOLDER, m_folder.c_str());
    SendDlgItemMessage(IDC_DIRS, LB_RESETCONTENT);
    SendDlgItemMessage(IDC_FILES, LB_RESETCONTENT);
    std::vector<std::string> patterns = Patterns();
    std::error_code ec;
    // For "/" has_parent_path is true, since its parent path is "/" itself; the comparison with
    // the root is what leaves ".." out there.
    if (fs::path(m_folder).has_parent_path() &&
        fs::path(m_folder) != fs::path(m_folder).root_path())
        SendDlgItemMessage(IDC_DIRS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(".."));
    // A folder that cannot be read shows empty lists, not an error.
    for (fs::directory_iterator it(m_folder, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        // A separate error code: a failure on one entry must not end the loop, which stops on ec.
        std::error_code e2;
        if (it->is_directory(e2)) {
            SendDlgItemMessage(IDC_DIRS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        } else {
            // "*.*" becomes "*" because fnmatch would otherwise demand a dot and miss a name like
            // "Makefile".
            for (const std::string& p : patterns)
                if (fnmatch(p == "*.*" ? "*" : p.c_str(), name.c_str(), 0) == 0) {
                    SendDlgItemMessage(IDC_FILES, LB_ADDSTRING, 0,
                                       reinterpret_cast<LPARAM>(name.c_str()));
                    // One match is enough; going on would list a file twice when two patterns fit
                    // it.
                    break;
                }
        }
    }
}

// Returns true only once m_path holds a path that passed the checks. False means the dialog stays
// open: the name was blank, a folder was opened instead, or the choice was refused.
bool CFileDialog::Accept(const std::string& typed)
{
    std::string name = typed;
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    if (name.empty())
        return false;
    fs::path p(name);
    if (p.is_relative())
        p = fs::path(m_folder) / p;
    std::error_code ec;
    // Tested before the default extension is added, so that typing "docs" opens the folder instead
    // of naming "docs.txt". weakly_canonical resolves "..": from "/a/b" it leads to "/a".
    if (fs::is_directory(p, ec)) {
        m_folder = fs::weakly_canonical(p, ec).string();
        SetDlgItemText(IDC_FILENAME, "");
        Fill();
        return false;
    }
    // Done before the checks below, so they look at the final name: "pic" with "png" is tested as
    // "pic.png".
    if (!p.has_extension() && !m_defExt.empty())
        p += "." + m_defExt;
    if (m_bOpenFileDialog && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !fs::exists(p, ec)) {
        std::string text = p.filename().string() +
                           "\nFile not found.\nPlease verify the correct file name was given.";
        AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
        return false;
    }
    if ((m_ofn.Flags & OFN_PATHMUSTEXIST) && !fs::is_directory(p.parent_path(), ec)) {
        AfxMessageBox((p.parent_path().string() + "\nThe path does not exist.").c_str(),
                      MB_ICONEXCLAMATION);
        return false;
    }
    if (!m_bOpenFileDialog && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && fs::exists(p, ec)) {
        std::string text = p.filename().string() + " already exists.\nDo you want to replace it?";
        if (AfxMessageBox(text.c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return false;
    }
    m_path = p.string();
    return true;
}

// Does not call the base, so only an accepted name closes the dialog.
void CFileDialog::OnOK()
{
    CString name;
    GetDlgItemText(IDC_FILENAME, name);
    if (name.IsEmpty()) {
        // Enter on a folder of the list opens it.
        int sel = static_cast<int>(SendDlgItemMessage(IDC_DIRS, LB_GETCURSEL));
        if (sel >= 0 && ::GetFocus() == ::GetDlgItem(m_hWnd, IDC_DIRS)) {
            char buf[1024] = {};
            // The length test keeps the text and its end within the 1024 bytes; a longer name
            // leaves the buffer empty, which Accept turns down.
            if (SendDlgItemMessage(IDC_DIRS, LB_GETTEXTLEN, sel) < 1000)
                SendDlgItemMessage(IDC_DIRS, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(buf));
            Accept(buf);
        }
        return;
    }
    if (Accept(std::string(name)))
        EndDialog(IDOK);
}

BOOL CFileDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam), code = HIWORD(wParam);
    // A nonzero lParam marks a message from a control; menu and accelerator commands carry 0.
    if (lParam && id == IDC_FILES && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        int sel = static_cast<int>(SendDlgItemMessage(IDC_FILES, LB_GETCURSEL));
        char buf[1024] = {};
        if (sel >= 0 && SendDlgItemMessage(IDC_FILES, LB_GETTEXTLEN, sel) < 1000)
            SendDlgItemMessage(IDC_FILES, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(buf));
        // OnOK reads the name from the edit, so it has to be there before the call.
        SetDlgItemText(IDC_FILENAME, buf);
        if (code == LBN_DBLCLK)
            OnOK();
        return TRUE;
    }
    if (lParam && id == IDC_DIRS && code == LBN_DBLCLK) {
        int sel = static_cast<int>(SendDlgItemMessage(IDC_DIRS, LB_GETCURSEL));
        char buf[1024] = {};
        if (sel >= 0 && SendDlgItemMessage(IDC_DIRS, LB_GETTEXTLEN, sel) < 1000)
            SendDlgItemMessage(IDC_DIRS, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(buf));
        Accept(buf);
        return TRUE;
    }
    if (lParam && id == IDC_TYPES && code == CBN_SELCHANGE) {
        // Back to counting from 1, so that Patterns picks the new filter when Fill runs.
        m_ofn.nFilterIndex = static_cast<DWORD>(SendDlgItemMessage(IDC_TYPES, CB_GETCURSEL) + 1);
        Fill();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

CString CFileDialog::GetPathName() const
{
    return CString(m_path.c_str());
}

CString CFileDialog::GetFileName() const
{
    return CString(fs::path(m_path).filename().string().c_str());
}

CString CFileDialog::GetFileExt() const
{
    // The extension comes with its dot: for "pic.png" it is ".png", and substr(1) gives "png".
    std::string e = fs::path(m_path).extension().string();
    return CString(e.empty() ? "" : e.substr(1).c_str());
}

CString CFileDialog::GetFileTitle() const
{
    return CString(fs::path(m_path).stem().string().c_str());
}

// Without a chosen path this answers the folder last shown.
CString CFileDialog::GetFolderPath() const
{
    return CString(m_path.empty() ? m_folder.c_str()
                                  : fs::path(m_path).parent_path().string().c_str());
}
