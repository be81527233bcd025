// How window device contexts are made. The drawing layer knows no windows:
// the window system installs these hooks, and CClientDC and CPaintDC call
// them. Without hooks (or for a null window) both give a context like the
// screen's (96 dpi, MM_TEXT) on a scratch surface, so measuring works.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/Types.h>

class CWnd;

struct PAINTSTRUCT
{
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

namespace vrk::gdi {

struct WindowDCHooks
{
    // A new context on the window (client area when bClient), and its HWND; null on failure.
    HDC (*getDC)(CWnd* pWnd, BOOL bClient, HWND* phWnd) = nullptr;
    // Gives back (deletes) a context from getDC.
    void (*releaseDC)(HWND hWnd, HDC hDC) = nullptr;
    // Starts painting: fills ps (hdc, rcPaint, fErase), validates the update region;
    // the context is clipped to the update region (DeviceContext::SetMetaRegion).
    HDC (*beginPaint)(CWnd* pWnd, PAINTSTRUCT* ps, HWND* phWnd) = nullptr;
    // Ends painting and deletes the context of beginPaint.
    void (*endPaint)(HWND hWnd, const PAINTSTRUCT* ps) = nullptr;
};

// Returns the previous hooks.
VRK07_API WindowDCHooks SetWindowDCHooks(const WindowDCHooks& hooks);
VRK07_API const WindowDCHooks& GetWindowDCHooks();

// A new context like the screen's, on a scratch surface; delete with DeleteScreenDC.
VRK07_API HDC CreateScreenDC();
VRK07_API void DeleteScreenDC(HDC hDC);

} // namespace vrk::gdi
