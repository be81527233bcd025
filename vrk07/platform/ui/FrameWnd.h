// CFrameWnd: a top-level (or child) window with a title, the base of host frames and of the
// grid window. Closing the application's main frame ends the message loop.
//
// As classic, a frame made with new deletes itself when its window is destroyed
// (PostNcDestroy). A frame on the stack or inside another object is left alone: the classic
// self-deletion would free memory that was never allocated, so it happens only for objects
// this class's operator new allocated. Deleting a frame whose window is still there destroys
// the window and is fine in either case.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/ui/Wnd.h>

#include <cstddef>

#if defined(__clang__)
#pragma clang diagnostic push
// Create has the frame's own signature and hides CWnd::Create, as classic.
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

class VRK07_API CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)

public:
    // Place and size chosen by the window system.
    static const CRect rectDefault;

    CFrameWnd();
    ~CFrameWnd() override;

    static void* operator new(size_t nSize);
    static void operator delete(void* p);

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
    void PostNcDestroy() override;

protected:
    CString m_strTitle;
    bool m_bAutoDelete; // allocated by operator new: deleted when the window goes
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
