/*
 * Implements the static control, which draws itself completely in Paint and keeps no state beyond
 * the window's style, text and font. DefWindowProc sends WM_PAINT there and invalidates the window
 * when its text or enabled state changes. Clicks are reported to the parent only with SS_NOTIFY.
 */
#include <vrk07/platform/ui/Static.h>

#include <vrk07/platform/ui/detail/ControlCreate.h>

#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/detail/ControlKit.h>

using namespace vrk::ui::detail;

IMPLEMENT_DYNAMIC(CStatic, CWnd)

CStatic::CStatic() = default;
CStatic::~CStatic() = default;

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return vrk::ui::CreateControl(*this, "STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

BOOL CStatic::PreCreateWindow(CREATESTRUCT& cs)
{
    return vrk::ui::DefaultClass(cs, "STATIC");
}

// The type bits of the style form one number rather than separate flags, so they are masked and
// compared as a whole. Rectangles, frames and etched lines use system colours; other types are
// drawn as text.
void CStatic::Paint()
{
    PAINTSTRUCT ps;
    CDC* pDC = BeginPaint(&ps);
    if (!pDC)
        return;
    CDC& dc = *pDC;
    CRect r;
    GetClientRect(&r);
    DWORD style = GetStyle();
    DWORD type = style & SS_TYPEMASK;
    bool enabled = IsWindowEnabled() != FALSE;
    switch (type) {
    case SS_BLACKRECT:
        dc.FillSolidRect(&r, Sys(COLOR_WINDOWFRAME));
        break;
    case SS_GRAYRECT:
        dc.FillSolidRect(&r, Sys(COLOR_BTNSHADOW));
        break;
    case SS_WHITERECT:
        dc.FillSolidRect(&r, Sys(COLOR_BTNHIGHLIGHT));
        break;
    case SS_BLACKFRAME:
        dc.Draw3dRect(&r, Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME));
        break;
    case SS_GRAYFRAME:
        dc.Draw3dRect(&r, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW));
        break;
    case SS_WHITEFRAME:
        dc.Draw3dRect(&r, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNHIGHLIGHT));
        break;
    case SS_ETCHEDHORZ:
        // A shadow line with a highlight line directly below it looks like a groove. It takes two
        // pixels, whatever the height of the control.
        dc.FillSolidRect(r.left, r.top, r.Width(), 1, Sys(COLOR_BTNSHADOW));
        dc.FillSolidRect(r.left, r.top + 1, r.Width(), 1, Sys(COLOR_BTNHIGHLIGHT));
        break;
    case SS_ETCHEDVERT:
        dc.FillSolidRect(r.left, r.top, 1, r.Height(), Sys(COLOR_BTNSHADOW));
        dc.FillSolidRect(r.left + 1, r.top, 1, r.Height(), Sys(COLOR_BTNHIGHLIGHT));
        break;
    case SS_ETCHEDFRAME:
        dc.DrawEdge(&r, EDGE_ETCHED, BF_RECT);
        break;
    default: {
        HWND h = m_hWnd;
        // The parent is asked for the colours and brush, and its handler may destroy this window,
        // so the handle is kept in a local and checked before drawing goes on.
        HBRUSH back = ControlColors(h, dc, WM_CTLCOLORSTATIC);
        if (!::IsWindow(h))
            break;
        ::FillRect(dc.GetSafeHdc(), &r, back);
        if (style & SS_SUNKEN) {
            dc.Draw3dRect(&r, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
            // Moves the text inside the one-pixel sunken edge just drawn.
            r.DeflateRect(1, 1);
        }
        UINT fmt = DT_NOCLIP;
        if (type == SS_CENTER)
            fmt |= DT_CENTER | DT_WORDBREAK;
        else if (type == SS_RIGHT)
            fmt |= DT_RIGHT | DT_WORDBREAK;
        else if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP)
            fmt |= DT_LEFT | DT_SINGLELINE;
        else
            fmt |= DT_LEFT | DT_WORDBREAK;
        // DT_VCENTER works only together with DT_SINGLELINE, so word breaking is taken out again
        // here.
        if (style & SS_CENTERIMAGE)
            fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
        if (style & SS_NOPREFIX)
            fmt |= DT_NOPREFIX;
        CString text;
        GetWindowText(text);
        // The previous font goes back into the device context before EndPaint, so the control's
        // font is not left selected.
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), ControlFont(m_hWnd));
        DrawLabel(dc, text, r, fmt, enabled, dc.GetTextColor());
        ::SelectObject(dc.GetSafeHdc(), old);
        break;
    }
    }
    EndPaint(&ps);
}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    // Erasing is reported as done because Paint fills the background itself where text is drawn.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETTEXT: {
        // The base class must store the new text before the repaint reads it.
        LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
        Invalidate();
        return r;
    }
    case WM_ENABLE:
        Invalidate();
        return 0;
    case WM_LBUTTONDOWN:
        if (GetStyle() & SS_NOTIFY)
            NotifyParent(m_hWnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (GetStyle() & SS_NOTIFY)
            NotifyParent(m_hWnd, STN_DBLCLK);
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
