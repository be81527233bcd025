/*
 * Takes its DC from the window hooks' beginPaint, or from CreateScreenDC when that yields none;
 * the destructor picks the matching release by whether m_hWnd is set.
 */
#include <vrk07/platform/gdi/PaintDC.h>

#include <cstring>

IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(nullptr)
{
    std::memset(&m_ps, 0, sizeof m_ps);
    const vrk::gdi::WindowDCHooks& hooks = vrk::gdi::GetWindowDCHooks();
    HDC hDC = nullptr;
    if (pWnd != nullptr && hooks.beginPaint != nullptr)
        hDC = hooks.beginPaint(pWnd, &m_ps, &m_hWnd);
    if (hDC == nullptr) {
        // A failed beginPaint may already have stored a window here; left set, it could send the
        // destructor to endPaint with a screen DC.
        m_hWnd = nullptr;
        hDC = vrk::gdi::CreateScreenDC();
        m_ps.hdc = hDC;
    }
    Attach(hDC);
}

CPaintDC::~CPaintDC()
{
    HDC hDC = Detach();
    const vrk::gdi::WindowDCHooks& hooks = vrk::gdi::GetWindowDCHooks();
    if (m_hWnd != nullptr && hooks.endPaint != nullptr)
        hooks.endPaint(m_hWnd, &m_ps);
    else
        vrk::gdi::DeleteScreenDC(hDC);
}
