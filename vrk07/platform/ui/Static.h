// CStatic: a text, frame or etched line of a dialog (SS_LEFT, SS_CENTER, SS_RIGHT, SS_SIMPLE,
// SS_LEFTNOWORDWRAP, SS_*FRAME, SS_*RECT, SS_ETCHED*, SS_SUNKEN, SS_NOPREFIX, SS_NOTIFY).
// A '&' in the text marks the mnemonic that takes the focus to the next control in the tab
// order.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/Wnd.h>

#if defined(__clang__)
#pragma clang diagnostic push
// Create has the control's own signature and hides CWnd::Create, as classic.
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class VRK07_API CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)

public:
    CStatic();
    ~CStatic() override;

    virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                        UINT nID = 0xffff);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
