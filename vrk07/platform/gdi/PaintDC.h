// CPaintDC: the device context of one paint request (BeginPaint .. EndPaint),
// clipped to the window's update region.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/WindowHooks.h>

class CWnd;

class VRK07_API CPaintDC : public CDC
{
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};
