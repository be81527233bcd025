/*
 * Holds the helpers that controls call while they handle messages and paint. Control state lives
 * in one table keyed by window handle: SetStateRaw adds to it, DropState removes from it, and the
 * sweep in SetStateRaw catches entries whose window is gone. Measuring goes through a short-lived
 * screen context with the font that ControlFont finds. The group functions walk the parent's child
 * list in order, cut into runs by WS_GROUP. Drawing is handed on to ClassicLook, with colours that
 * the parent may change through ControlColors.
 */
#include <vrk07/platform/ui/detail/ControlKit.h>

#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/ui/ClassicLook.h>
#include <vrk07/platform/ui/detail/WindowManager.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <unordered_map>

namespace vrk::ui::detail {

namespace {

std::unordered_map<HWND, std::unique_ptr<ControlState>>& States()
{
    // The table is allocated once and not deleted, so it can still be used while other static
    // objects are destroyed at exit.
    static auto* states = new std::unordered_map<HWND, std::unique_ptr<ControlState>>;
    return *states;
}

// A screen context with the window's font selected, for measuring.
class MeasureDC
{
public:
    explicit MeasureDC(HWND hWnd) : m_hdc(vrk::gdi::CreateScreenDC())
    {
        m_dc.Attach(m_hdc);
        // The previous object is kept because the destructor has to select it back before the
        // context is deleted.
        m_old = ::SelectObject(m_hdc, ControlFont(hWnd));
    }
    ~MeasureDC()
    {
        ::SelectObject(m_hdc, m_old);
        // Detached first, so that m_dc no longer holds the handle when the context is deleted.
        m_dc.Detach();
        vrk::gdi::DeleteScreenDC(m_hdc);
    }
    // A copy would delete the same context a second time.
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    CDC& dc() { return m_dc; }

private:
    HDC m_hdc;
    CDC m_dc;
    HGDIOBJ m_old = nullptr;
};

} // namespace

// The pointer stays good while the table grows, since the table holds owning pointers; it ends
// when the entry is dropped, swept or replaced.
ControlState* FindStateRaw(HWND hWnd)
{
    auto it = States().find(hWnd);
    return it == States().end() ? nullptr : it->second.get();
}

void SetStateRaw(HWND hWnd, std::unique_ptr<ControlState> state)
{
    // A window destroyed without its control seeing it (its object gone first) leaves its
    // state behind: sweep those whenever a new one comes.
    auto& m = States();
    // erase already returns the following entry, so the loop head must not advance too.
    for (auto it = m.begin(); it != m.end();)
        it = ::IsWindow(it->first) ? std::next(it) : m.erase(it);
    // An existing entry is destroyed here. State<T> also comes this way when the window holds a
    // state of another type, and references to that one are then dead.
    m[hWnd] = std::move(state);
}

void DropState(HWND hWnd)
{
    States().erase(hWnd);
}

// The identifier goes into the low word and the code into the high word: control 5 with code 2
// sends 0x00020005.
void NotifyParent(HWND hWnd, UINT nCode)
{
    HWND parent = ::GetParent(hWnd);
    if (!parent || !::IsWindow(hWnd))
        return;
    ::SendMessage(parent, WM_COMMAND,
                  MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(hWnd)), static_cast<WORD>(nCode)),
                  reinterpret_cast<LPARAM>(hWnd));
}

// The header is usually the start of a larger struct of the caller; it has to live only until this
// synchronous send returns. Without a parent the result is 0, the same as a parent that answers 0.
LRESULT NotifyParentNm(HWND hWnd, NMHDR* pHdr, UINT nCode)
{
    HWND parent = ::GetParent(hWnd);
    if (!parent || !pHdr)
        return 0;
    pHdr->hwndFrom = hWnd;
    pHdr->idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(hWnd));
    pHdr->code = nCode;
    return ::SendMessage(parent, WM_NOTIFY, pHdr->idFrom, reinterpret_cast<LPARAM>(pHdr));
}

HFONT ControlFont(HWND hWnd)
{
    HFONT f = reinterpret_cast<HFONT>(::SendMessage(hWnd, WM_GETFONT, 0, 0));
    return f ? f : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

int FontLineHeight(HWND hWnd)
{
    MeasureDC m(hWnd);
    TEXTMETRIC tm{};
    m.dc().GetTextMetrics(&tm);
    // 13 pixels stand in when the metrics give no height, so callers get a value above zero.
    return tm.tmHeight > 0 ? tm.tmHeight : 13;
}

int TextWidth(HWND hWnd, const std::string& text)
{
    MeasureDC m(hWnd);
    return m.dc().GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
}

// For the children A (WS_GROUP), B, C (WS_GROUP), D, asking for D gives C and asking for B gives
// A. When nothing at or before hWnd has the style, the first child starts the group.
HWND GroupStart(HWND hWnd)
{
    HWND parent = ::GetParent(hWnd);
    WindowRecord* p = WindowManager::Get().FindLive(parent);
    // GetParent gives the owner for a popup, and a popup is not in the owner's child list.
    if (!p || !::IsChild(parent, hWnd))
        return hWnd;
    const auto& c = p->children;
    size_t i = 0;
    while (i < c.size() && c[i] != hWnd)
        ++i;
    // The test lowers k before the body runs, so the walk begins at hWnd itself and the unsigned
    // index does not pass below 0.
    for (size_t k = i + 1; k-- > 0;) {
        if (::GetWindowLong(c[k], GWL_STYLE) & WS_GROUP)
            return c[k];
        if (k == 0)
            return c[0];
    }
    return hWnd;
}

std::vector<HWND> GroupOf(HWND hWnd)
{
    std::vector<HWND> out;
    HWND start = GroupStart(hWnd);
    WindowRecord* p = WindowManager::Get().FindLive(::GetParent(start));
    if (!p || !::IsChild(p->hwnd, start)) {
        out.push_back(hWnd);
        return out;
    }
    const auto& c = p->children;
    size_t i = 0;
    while (i < c.size() && c[i] != start)
        ++i;
    for (; i < c.size(); ++i) {
        // The start usually has WS_GROUP itself, so the style ends the run only once something has
        // been collected.
        if (!out.empty() && (::GetWindowLong(c[i], GWL_STYLE) & WS_GROUP))
            break;
        out.push_back(c[i]);
    }
    return out;
}

bool IsButtonType(HWND hWnd, DWORD type)
{
    WindowRecord* r = WindowManager::Get().FindLive(hWnd);
    if (!r)
        return false;
    std::string n = r->className;
    for (char& ch : n)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The mask takes off the other style bits, so that only the button type is compared.
    return n == "button" && (r->style & BS_TYPEMASK) == type;
}

bool IsRadioButton(HWND hWnd)
{
    return IsButtonType(hWnd, BS_RADIOBUTTON) || IsButtonType(hWnd, BS_AUTORADIOBUTTON);
}

// "&Open" gives 'O', and "A && &B" steps over the pair and gives 'B'. An '&' at the very end gives
// 0.
int MnemonicOf(const char* text)
{
    if (!text)
        return 0;
    for (const char* p = text; *p; ++p) {
        if (*p != '&')
            continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(p[1]);
        return c ? std::toupper(c) : 0;
    }
    return 0;
}

COLORREF Sys(int nIndex)
{
    return ClassicLook::Color(nIndex);
}

// The classic look is the window system's painter; these name the few uses the controls share.
void DrawPushFace(CDC& dc, CRect r, bool bPressed, bool bDefault)
{
    ClassicLook::PushButton(
        dc, r, (bPressed ? ClassicLook::kPressed : 0u) | (bDefault ? ClassicLook::kDefault : 0u),
        "");
}

void DrawSunkenField(CDC& dc, CRect& r)
{
    ClassicLook::SunkenFrame(dc, r);
}

void DrawCheckBoxMark(CDC& dc, const CRect& box, int nCheck, bool bEnabled, bool bPushed)
{
    ClassicLook::CheckMark(dc, box, nCheck, bEnabled, bPushed);
}

void DrawRadioMark(CDC& dc, const CRect& box, bool bChecked, bool bEnabled, bool bPushed)
{
    ClassicLook::RadioMark(dc, box, bChecked, bEnabled, bPushed);
}

void DrawArrowGlyph(CDC& dc, const CRect& rect, int nDir, COLORREF color)
{
    static const ClassicLook::Direction dirs[4] = {
        ClassicLook::Direction::Up, ClassicLook::Direction::Down, ClassicLook::Direction::Left,
        ClassicLook::Direction::Right};
    // The mask keeps the index inside the table: 5 is taken as 1, Down.
    ClassicLook::ArrowGlyph(dc, rect, dirs[nDir & 3], color);
}

void DrawLabel(CDC& dc, const char* text, CRect rect, UINT nFormat, bool bEnabled)
{
    DrawLabel(dc, text, rect, nFormat, bEnabled, Sys(COLOR_BTNTEXT));
}

void DrawLabel(CDC& dc, const char* text, CRect rect, UINT nFormat, bool bEnabled, COLORREF crText)
{
    if (text && *text)
        ClassicLook::Text(dc, text, rect, nFormat, bEnabled, crText);
}

// Edits and lists get the window colour, scroll bars their own, and other messages the button
// face. The brush belongs to the system, so callers must not delete it.
HBRUSH DefaultControlColors(HDC hDC, UINT nMessage)
{
    int back = COLOR_BTNFACE;
    if (nMessage == WM_CTLCOLOREDIT || nMessage == WM_CTLCOLORLISTBOX)
        back = COLOR_WINDOW;
    else if (nMessage == WM_CTLCOLORSCROLLBAR)
        back = COLOR_SCROLLBAR;
    ::SetTextColor(hDC, Sys(COLOR_WINDOWTEXT));
    ::SetBkColor(hDC, Sys(back));
    return ::GetSysColorBrush(back);
}

HBRUSH ControlColors(HWND hCtl, CDC& dc, UINT nMessage)
{
    HDC hdc = dc.GetSafeHdc();
    // The defaults are set before the parent is asked, so a parent that returns no brush still
    // leaves usable colours in the context.
    HBRUSH fallback = DefaultControlColors(hdc, nMessage);
    // A dialog is asked about its own background; a control asks its parent.
    HWND parent = nMessage == WM_CTLCOLORDLG ? hCtl : ::GetParent(hCtl);
    if (!parent || !::IsWindow(parent))
        return fallback;
    LRESULT r = ::SendMessage(parent, nMessage, reinterpret_cast<WPARAM>(hdc),
                              reinterpret_cast<LPARAM>(hCtl));
    return r ? reinterpret_cast<HBRUSH>(r) : fallback;
}

} // namespace vrk::ui::detail
