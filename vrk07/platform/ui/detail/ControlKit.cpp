#include <vrk07/platform/ui/detail/ControlKit.h>

#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/ui/WindowManager.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <unordered_map>

namespace vrk::ui::detail {

namespace {

std::unordered_map<HWND, std::unique_ptr<ControlState>>& States()
{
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
        m_old = ::SelectObject(m_hdc, ControlFont(hWnd));
    }
    ~MeasureDC()
    {
        ::SelectObject(m_hdc, m_old);
        m_dc.Detach();
        vrk::gdi::DeleteScreenDC(m_hdc);
    }
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    CDC& dc() { return m_dc; }

private:
    HDC m_hdc;
    CDC m_dc;
    HGDIOBJ m_old = nullptr;
};

} // namespace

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
    for (auto it = m.begin(); it != m.end();)
        it = ::IsWindow(it->first) ? std::next(it) : m.erase(it);
    m[hWnd] = std::move(state);
}

void DropState(HWND hWnd)
{
    States().erase(hWnd);
}

void NotifyParent(HWND hWnd, UINT nCode)
{
    HWND parent = ::GetParent(hWnd);
    if (!parent || !::IsWindow(hWnd))
        return;
    ::SendMessage(parent, WM_COMMAND,
                  MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(hWnd)), static_cast<WORD>(nCode)),
                  reinterpret_cast<LPARAM>(hWnd));
}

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
    return tm.tmHeight > 0 ? tm.tmHeight : 13;
}

int TextWidth(HWND hWnd, const std::string& text)
{
    MeasureDC m(hWnd);
    return m.dc().GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
}

HWND GroupStart(HWND hWnd)
{
    HWND parent = ::GetParent(hWnd);
    WindowRecord* p = WindowManager::Get().FindLive(parent);
    if (!p || !::IsChild(parent, hWnd))
        return hWnd;
    const auto& c = p->children;
    size_t i = 0;
    while (i < c.size() && c[i] != hWnd)
        ++i;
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
    return n == "button" && (r->style & BS_TYPEMASK) == type;
}

bool IsRadioButton(HWND hWnd)
{
    return IsButtonType(hWnd, BS_RADIOBUTTON) || IsButtonType(hWnd, BS_AUTORADIOBUTTON);
}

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
    return ::GetSysColor(nIndex);
}

void DrawPushFace(CDC& dc, CRect r, bool bPressed, bool bDefault)
{
    dc.FillSolidRect(&r, Sys(COLOR_BTNFACE));
    if (bDefault) {
        dc.Draw3dRect(&r, Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME));
        r.DeflateRect(1, 1);
    }
    if (bPressed) {
        dc.Draw3dRect(&r, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW));
    } else {
        dc.Draw3dRect(&r, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_3DDKSHADOW));
        r.DeflateRect(1, 1);
        dc.Draw3dRect(&r, Sys(COLOR_3DLIGHT), Sys(COLOR_BTNSHADOW));
    }
}

void DrawSunkenField(CDC& dc, CRect& r)
{
    dc.Draw3dRect(&r, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
    r.DeflateRect(1, 1);
    dc.Draw3dRect(&r, Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT));
    r.DeflateRect(1, 1);
}

void DrawCheckBoxMark(CDC& dc, const CRect& box, int nCheck, bool bEnabled, bool bPushed)
{
    CRect r = box;
    DrawSunkenField(dc, r);
    dc.FillSolidRect(&r, bEnabled && !bPushed ? Sys(COLOR_WINDOW) : Sys(COLOR_BTNFACE));
    if (nCheck == 0)
        return;
    COLORREF c = !bEnabled || nCheck == 2 ? Sys(COLOR_GRAYTEXT) : Sys(COLOR_WINDOWTEXT);
    // The tick: a short stroke down and a long one up, three pixels thick.
    int x = r.left + (r.Width() - 7) / 2, y = r.top + (r.Height() - 7) / 2 + 2;
    for (int i = 0; i < 7; ++i) {
        int dy = i < 3 ? i : 4 - i;
        for (int t = 0; t < 3; ++t)
            dc.SetPixelV(x + i, y + dy + t, c);
    }
}

void DrawRadioMark(CDC& dc, const CRect& box, bool bChecked, bool bEnabled, bool bPushed)
{
    int d = std::min(box.Width(), box.Height());
    CRect r(box.left, box.top + (box.Height() - d) / 2, box.left + d,
            box.top + (box.Height() - d) / 2 + d);
    CBrush fill(bEnabled && !bPushed ? Sys(COLOR_WINDOW) : Sys(COLOR_BTNFACE));
    CPen outer(PS_SOLID, 1, Sys(COLOR_BTNSHADOW));
    CBrush* ob = dc.SelectObject(&fill);
    CPen* op = dc.SelectObject(&outer);
    dc.Ellipse(&r);
    if (bChecked) {
        CRect dot = r;
        dot.DeflateRect(d / 3, d / 3);
        CBrush black(bEnabled ? Sys(COLOR_WINDOWTEXT) : Sys(COLOR_GRAYTEXT));
        CPen none(PS_NULL, 0, RGB(0, 0, 0));
        dc.SelectObject(&black);
        dc.SelectObject(&none);
        dot.right += 1;
        dot.bottom += 1;
        dc.Ellipse(&dot);
        dc.SelectObject(&fill);
    }
    dc.SelectObject(ob);
    dc.SelectObject(op);
}

void DrawArrowGlyph(CDC& dc, const CRect& rect, int nDir, COLORREF color)
{
    int cx = rect.left + rect.Width() / 2, cy = rect.top + rect.Height() / 2;
    int n = std::max(1, std::min(4, std::min(rect.Width(), rect.Height()) / 3));
    for (int i = 0; i < n; ++i) {
        int half = i;
        switch (nDir) {
        case 0: // up: narrow at the top
            for (int x = -half; x <= half; ++x)
                dc.SetPixelV(cx + x, cy - n / 2 + i, color);
            break;
        case 1:
            for (int x = -half; x <= half; ++x)
                dc.SetPixelV(cx + x, cy + n / 2 - i, color);
            break;
        case 2:
            for (int y = -half; y <= half; ++y)
                dc.SetPixelV(cx - n / 2 + i, cy + y, color);
            break;
        default:
            for (int y = -half; y <= half; ++y)
                dc.SetPixelV(cx + n / 2 - i, cy + y, color);
            break;
        }
    }
}

void DrawLabel(CDC& dc, const char* text, CRect rect, UINT nFormat, bool bEnabled)
{
    if (!text || !*text)
        return;
    int oldMode = dc.SetBkMode(TRANSPARENT);
    COLORREF oldColor;
    if (!bEnabled) {
        CRect shifted = rect;
        shifted.OffsetRect(1, 1);
        oldColor = dc.SetTextColor(Sys(COLOR_BTNHIGHLIGHT));
        dc.DrawText(text, -1, &shifted, nFormat);
        dc.SetTextColor(Sys(COLOR_GRAYTEXT));
    } else {
        oldColor = dc.SetTextColor(Sys(COLOR_BTNTEXT));
    }
    dc.DrawText(text, -1, &rect, nFormat);
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
}

} // namespace vrk::ui::detail
