// CFrameWnd: a top-level (or child) window with a title, the base of host frames and of the
// grid window. Closing the application's main frame ends the message loop.
//
// Frames are not deleted when their window is destroyed: whoever created the object deletes
// it, a stack or member object included (override PostNcDestroy for the self-deleting style).
#pragma once

#include <vrk07/platform/ui/Wnd.h>

#if defined(__clang__)
#pragma clang diagnostic push
// Create has the frame's own signature and hides CWnd::Create, as classic.
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)

public:
    // Place and size chosen by the window system.
    static const CRect rectDefault;

    CFrameWnd();
    ~CFrameWnd() override;

    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                        CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                        DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);

    void SetTitle(LPCTSTR lpszTitle);
    CString GetTitle() const;
    virtual void ActivateFrame(int nCmdShow = -1);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnClose() override;

protected:
    CString m_strTitle;
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
