// CClientDC: a device context on a window's client area for the object's lifetime.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/WindowHooks.h>

class CWnd;

class VRK07_API CClientDC : public CDC
{
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};
