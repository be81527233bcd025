/*
 * Moves values between the controls of a dialog and variables, in the direction that
 * m_bSaveAndValidate gives. A DDX_ function has CDataExchange find the control and remember it,
 * then reads or writes it with window calls. Text that does not parse goes to Refuse, which shows
 * a message and has Fail focus the remembered control and throw CUserException. The DDV_ checks
 * name no control, so each must directly follow the DDX_ call for its value, or a failure points
 * at the wrong control.
 */
#include <vrk07/platform/ui/DataExchange.h>

#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/UserException.h>
#include <vrk07/platform/ui/Wnd.h>
#include <vrk07/platform/ui/detail/ControlKit.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

IMPLEMENT_DYNAMIC(CUserException, CException)

void AfxThrowUserException()
{
    // Thrown as a pointer, so a handler must catch CUserException* (or a base pointer), not a
    // reference.
    throw new CUserException;
}

using vrk::ui::detail::GroupOf;
using vrk::ui::detail::IsRadioButton;

namespace {

// Returns the window's text, empty when there is none or the read fails.
std::string TextOf(HWND h)
{
    int n = ::GetWindowTextLength(h);
    // One character more than the length, for the terminating null that GetWindowText writes; the
    // resize below drops it again.
    std::string s(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    int got = n > 0 ? ::GetWindowText(h, s.data(), n + 1) : 0;
    s.resize(static_cast<size_t>(got > 0 ? got : 0));
    return s;
}

// Strips spaces and tabs at both ends: " 42" followed by a tab has b = 1 and e = 2, so substr(1,
// 2) returns "42". Line breaks stay, and the parsers then refuse them.
std::string Trimmed(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Does not return, and callers count on that: they store the parsed value on the next line without
// an else. The message comes first because Fail ends in a throw.
[[noreturn]] void Refuse(CDataExchange* pDX, const std::string& text)
{
    AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Replaces %1 and %2 in one pass: kParseIntRange with "1" and "10" becomes "Please enter an
// integer between 1 and 10." Inserted text is not scanned again, and any other % is copied as it
// stands.
std::string Fill(const char* pattern, const std::string& a, const std::string& b)
{
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == '1') {
            out += a;
            ++p;
        } else if (p[0] == '%' && p[1] == '2') {
            out += b;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// A whole decimal integer; false for anything else or one outside [lo, hi].
bool ParseInteger(const std::string& raw, long long lo, long long hi, long long& out)
{
    std::string t = Trimmed(raw);
    if (t.empty())
        return false;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        // A sign may stand only in front, so "1-2" is refused here. A lone "-" passes and is
        // caught below, where strtoll has consumed nothing.
        if (!((c >= '0' && c <= '9') || (i == 0 && (c == '-' || c == '+'))))
            return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (errno == ERANGE || !end || *end || end == t.c_str())
        return false;
    if (v < lo || v > hi)
        return false;
    // Written only on success; a refused text leaves the caller's variable alone.
    out = v;
    return true;
}

// Like ParseInteger for unsigned types. A minus must be refused before the conversion, because
// strtoull accepts "-1" and wraps it to the largest value.
bool ParseUnsigned(const std::string& raw, unsigned long long hi, unsigned long long& out)
{
    std::string t = Trimmed(raw);
    if (!t.empty() && t[0] == '+')
        t.erase(0, 1);
    if (t.empty())
        return false;
    for (char c : t)
        if (c < '0' || c > '9')
            return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(t.c_str(), &end, 10);
    if (errno == ERANGE || !end || *end || v > hi)
        return false;
    out = v;
    return true;
}

// A finite decimal number (no hexadecimal, infinity or NaN forms).
bool ParseReal(const std::string& raw, double limit, double& out)
{
    std::string t = Trimmed(raw);
    if (t.empty())
        return false;
    // strtod would also take "inf", "nan" and "0x1F"; this set of characters keeps them out.
    // Misplaced ones such as "1e" or "1-2" are caught by the check that the whole text was
    // consumed.
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'))
            return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // The result decides, not errno: overflow yields an infinity and is refused, while a number
    // too small for a double, such as 1e-400, is accepted as zero or nearly zero.
    if (!end || *end || end == t.c_str() || !std::isfinite(v) || std::fabs(v) > limit)
        return false;
    out = v;
    return true;
}

// The type of the variable sets the range: for a short, "40000" exceeds 32767 and is refused with
// the given message.
template <class T> void ExchangeSigned(CDataExchange* pDX, int nIDC, T& value, const char* message)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseInteger(TextOf(h), std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                          v))
            Refuse(pDX, message);
        // Reached only when v lies within the range of T, so the cast loses nothing and a refused
        // text leaves the old value in place.
        value = static_cast<T>(v);
    } else {
        ::SetWindowText(h, std::to_string(static_cast<long long>(value)).c_str());
    }
}

template <class T>
void ExchangeUnsigned(CDataExchange* pDX, int nIDC, T& value, const char* message)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        unsigned long long v = 0;
        // Only the upper end needs passing, as the parser admits no negative text. For a BYTE it
        // is 255, so "256" is refused.
        if (!ParseUnsigned(TextOf(h), std::numeric_limits<T>::max(), v))
            Refuse(pDX, message);
        value = static_cast<T>(v);
    } else {
        ::SetWindowText(h, std::to_string(static_cast<unsigned long long>(value)).c_str());
    }
}

// Formats with the given number of significant digits. Six digits show the float 0.1f as "0.1",
// where fifteen would show 0.100000001490116.
std::string Real(double v, int digits)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

} // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND h = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (!h) {
        std::fprintf(stderr, "Error: no data exchange control with ID %d.\n", nIDC);
        AfxThrowNotSupportedException();
    }
    // Set only once the control is found. Fail and DDV_MaxChars read these two fields later, so
    // they describe the latest successful call.
    m_hWndLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND h = PrepareCtrl(nIDC);
    // Must come after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail()
{
    // Focus moves only while saving; a failure during loading just throws. IsWindow also covers
    // the case that no control has been prepared yet.
    if (m_bSaveAndValidate && ::IsWindow(m_hWndLastControl)) {
        ::SetFocus(m_hWndLastControl);
        // The range 0 to -1 selects the whole text, so that typing replaces the refused entry.
        if (m_bEditLastControl)
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // The exchange runs many times over a dialog's life, but a window is attached once. On this
    // early return no control is prepared, so the remembered one is still that of an earlier call.
    if (rControl.m_hWnd && ::IsWindow(rControl.m_hWnd))
        return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(h)) {
        std::fprintf(stderr, "Error: control %d could not be attached.\n", nIDC);
        AfxThrowNotSupportedException();
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    // The template takes the limit 255 from the type, which matches the range named in the
    // message.
    ExchangeUnsigned(pDX, nIDC, value, vrk::ui::kParseByte);
}
void DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    ExchangeSigned(pDX, nIDC, value, vrk::ui::kParseInt);
}
void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeSigned(pDX, nIDC, value, vrk::ui::kParseInt);
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    ExchangeUnsigned(pDX, nIDC, value, vrk::ui::kParseUInt);
}
void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    ExchangeSigned(pDX, nIDC, value, vrk::ui::kParseInt);
}
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value)
{
    ExchangeUnsigned(pDX, nIDC, value, vrk::ui::kParseUInt);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        // The text is parsed as a double, so the FLT_MAX limit is what keeps the cast below in
        // range: "1e39" is refused.
        if (!ParseReal(TextOf(h), FLT_MAX, v))
            Refuse(pDX, vrk::ui::kParseReal);
        value = static_cast<float>(v);
    } else {
        ::SetWindowText(h, Real(value, FLT_DIG).c_str());
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseReal(TextOf(h), DBL_MAX, v))
            Refuse(pDX, vrk::ui::kParseReal);
        value = v;
    } else {
        // Fifteen digits round the largest doubles up past the range, a text the saving side
        // refuses; those get the digits that read back.
        std::string text = Real(value, DBL_DIG);
        // DBL_MAX shows the case: fifteen digits give 1.79769313486232e+308, which lies above it
        // and reads back as infinity. Seventeen digits give 1.7976931348623157e+308, which reads
        // back exactly.
        if (std::isfinite(value) && !std::isfinite(std::strtod(text.c_str(), nullptr)))
            text = Real(value, DBL_DIG + 2);
        ::SetWindowText(h, text.c_str());
    }
}

// Any text is accepted as it stands, untrimmed; a length limit is left to a following
// DDV_MaxChars.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = TextOf(h).c_str();
    else
        ::SetWindowText(h, value);
}

// The index counts radio buttons only. In a group of radio, check box, radio, the second radio
// button has index 1.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (HWND b : GroupOf(h)) {
        // Skipped before index is advanced, so other controls inside the group do not shift the
        // numbers.
        if (!IsRadioButton(b))
            continue;
        // Saving starts from -1 and takes the checked button's index. Loading writes each button's
        // state, so a value of -1, which matches no index, clears the whole group.
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessage(b, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        } else {
            ::SendMessage(b, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

// The state passes through as a number, so a three-state box can store 2 and value should not be
// treated as a plain yes or no.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// The index is not checked against the list. When loading, -1 becomes a WPARAM with all bits set,
// which the control takes as a request to clear the selection.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
    else
        ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

namespace {

// Shared by the four string exchanges. bCombo picks the set of messages, since combo and list
// boxes number them differently; bExact matters only when loading.
void ExchangeListString(CDataExchange* pDX, int nIDC, CString& value, bool bCombo, bool bExact)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    UINT getSel = bCombo ? CB_GETCURSEL : LB_GETCURSEL;
    UINT getLen = bCombo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    UINT getText = bCombo ? CB_GETLBTEXT : LB_GETTEXT;
    UINT setSel = bCombo ? CB_SETCURSEL : LB_SETCURSEL;
    // A combo box with an edit field exchanges the field's text, in the list or not.
    bool field = bCombo && (::GetWindowLong(h, GWL_STYLE) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST;
    // The field may hold typed text that matches no item, so the window text is read and not the
    // selected item.
    if (pDX->m_bSaveAndValidate && field) {
        int n = ::GetWindowTextLength(h);
        std::string s(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
        s.resize(static_cast<size_t>(std::max(0, ::GetWindowText(h, s.data(), n + 1))));
        value = s.c_str();
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        int sel = static_cast<int>(::SendMessage(h, getSel, 0, 0));
        // Nothing is selected: the value becomes empty and the exchange does not fail.
        if (sel < 0) {
            value.Empty();
            return;
        }
        int n = static_cast<int>(::SendMessage(h, getLen, static_cast<WPARAM>(sel), 0));
        // The text request carries no buffer size, so the buffer must already hold the reported
        // length and the terminating null; 16 leaves some spare room.
        std::string s(static_cast<size_t>(n > 0 ? n : 0) + 16, '\0');
        int got = static_cast<int>(::SendMessage(h, getText, static_cast<WPARAM>(sel),
                                                 reinterpret_cast<LPARAM>(s.data())));
        s.resize(static_cast<size_t>(got > 0 ? got : 0));
        value = s.c_str();
    } else {
        UINT find = bCombo ? (bExact ? CB_FINDSTRINGEXACT : CB_FINDSTRING)
                           : (bExact ? LB_FINDSTRINGEXACT : LB_FINDSTRING);
        // Starting from -1 searches from the first item. No match gives a negative result, which
        // the next call passes on and so clears the selection.
        LRESULT i = ::SendMessage(h, find, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value)));
        ::SendMessage(h, setSel, static_cast<WPARAM>(i), 0);
        // Comes after the selection call, because clearing the selection also empties the edit
        // field. A drop-down list or list box has no such field and is simply left without a
        // selection.
        if (field && i < 0)
            ::SetWindowText(h, value);
    }
}

} // namespace

// Loading selects the first item that begins with the value, so "Red" can pick "Reddish";
// DDX_CBStringExact demands the whole text.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeListString(pDX, nIDC, value, true, false);
}
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeListString(pDX, nIDC, value, true, true);
}
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeListString(pDX, nIDC, value, false, false);
}
void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeListString(pDX, nIDC, value, false, true);
}

namespace {

// Does nothing while loading. The bounds themselves are allowed. The preceding DDX_ call has
// already stored the value, so a refused one stays in the variable although the exchange fails.
template <class T> void CheckInteger(CDataExchange* pDX, T value, T lo, T hi)
{
    if (!pDX->m_bSaveAndValidate || (value >= lo && value <= hi))
        return;
    Refuse(pDX, Fill(vrk::ui::kParseIntRange, std::to_string(lo), std::to_string(hi)));
}

// The test asks whether the value is inside, not outside: NaN fails both comparisons and is
// therefore refused. digits only affects how the bounds appear in the message.
void CheckReal(CDataExchange* pDX, double value, double lo, double hi, int digits)
{
    if (!pDX->m_bSaveAndValidate || (value >= lo && value <= hi))
        return;
    Refuse(pDX, Fill(vrk::ui::kParseRealRange, Real(lo, digits), Real(hi, digits)));
}

} // namespace

void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    CheckInteger<int>(pDX, value, minVal, maxVal);
}
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal)
{
    CheckInteger<int>(pDX, value, minVal, maxVal);
}
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    CheckInteger(pDX, value, minVal, maxVal);
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    CheckInteger(pDX, value, minVal, maxVal);
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    CheckInteger(pDX, value, minVal, maxVal);
}
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    CheckInteger(pDX, value, minVal, maxVal);
}
void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal)
{
    // The comparison runs on values widened to double; FLT_DIG keeps a bound of 0.1f showing as
    // "0.1" in the message.
    CheckReal(pDX, value, minVal, maxVal, FLT_DIG);
}
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal)
{
    // NaN is outside every range.
    CheckReal(pDX, value, minVal, maxVal, DBL_DIG);
}

void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars)
{
    if (!pDX->m_bSaveAndValidate) {
        // Relies on a DDX_Text just before it. If the last prepared control was not an edit, no
        // limit is set.
        if (::IsWindow(pDX->m_hWndLastControl) && pDX->m_bEditLastControl)
            ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
        return;
    }
    // Still needed with the limit in place, because EM_LIMITTEXT restrains what the user types and
    // not text set by the program. Exactly nChars characters are allowed.
    if (value.GetLength() > nChars)
        Refuse(pDX, Fill(vrk::ui::kParseStringSize, std::to_string(nChars), std::string()));
}
