/*
 * Takes the window's context through the hooks, or makes a screen context if that yields none;
 * m_hWnd is null for the latter and tells the destructor which way to give it back.
 */
#include <vrk07/platform/gdi/ClientDC.h>

IMPLEMENT_DYNAMIC(CClientDC, CDC)

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(nullptr)
{
    const vrk::gdi::WindowDCHooks& hooks = vrk::gdi::GetWindowDCHooks();
    HDC hDC = nullptr;
    if (pWnd != nullptr && hooks.getDC != nullptr)
        hDC = hooks.getDC(pWnd, TRUE, &m_hWnd);
    if (hDC == nullptr) {
        m_hWnd = nullptr;
        hDC = vrk::gdi::CreateScreenDC();
    }
    Attach(hDC);
}

CClientDC::~CClientDC()
{
    // Detached first, or ~CDC would delete the context as well.
    HDC hDC = Detach();
    const vrk::gdi::WindowDCHooks& hooks = vrk::gdi::GetWindowDCHooks();
    if (m_hWnd != nullptr && hooks.releaseDC != nullptr)
        hooks.releaseDC(m_hWnd, hDC);
    else
        vrk::gdi::DeleteScreenDC(hDC);
}
