// CWnd: a C++ object attached to one window of the window manager.
//
// Messages reach WindowProc, which hands them to OnWndMsg: first to the class's message
// table (GetMessageMap, a plain array of entries, searched from the most derived class to the
// base), then through one switch to the virtual On... handlers. A derived class overrides
// the handlers it needs; the base handlers call Default(), which runs DefWindowProc on the
// message being handled. Unknown messages go straight to DefWindowProc.
//
// The object does not own its window's life beyond its own: destroying the object destroys
// the window, and destroying the window leaves the object alive (PostNcDestroy is the place
// for a class that wants to delete itself).
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/platform/core/Object.h>
#include <vrk07/platform/core/Point.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/ui/Msg.h>

class CDC;
class CDataExchange;
class CFont;
class CMenu;
class CRgn;
class CScrollBar;
class CWnd;
struct CCreateContext;

namespace vrk::ui {

// One entry of a message table. WM_COMMAND and WM_NOTIFY entries match a notification code
// and a range of control identifiers; OCM_COMMAND and OCM_NOTIFY entries (reflected to the
// control that sent them) match the code; other entries match the message alone.
struct MessageMapEntry
{
    UINT nMessage;
    UINT nCode;
    UINT nFirstID;
    UINT nLastID;
    LRESULT (*pfn)(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
};

struct MessageMap
{
    const MessageMap* pBase; // the base class's table, or null
    const MessageMapEntry* pEntries;
    int nEntries;
};

// Adapters from member functions to table entries:
//   static const vrk::ui::MessageMapEntry entries[] = {
//       vrk::ui::OnNotify<&CMyWnd::OnChangeName>(EN_CHANGE, IDC_NAME),
//       vrk::ui::OnNotifyMessage<&CMyWnd::OnDeltaPos>(UDN_DELTAPOS, IDC_SPIN),
//       vrk::ui::OnMessage<&CMyWnd::OnMyMessage>(WM_APP + 1)};
template <class T> struct MemberClass;
template <class T, class R, class... A> struct MemberClass<R (T::*)(A...)>
{
    using type = T;
};

template <auto F> LRESULT CallNotify(CWnd* pWnd, WPARAM, LPARAM)
{
    using T = typename MemberClass<decltype(F)>::type;
    (static_cast<T*>(pWnd)->*F)();
    return 0;
}

template <auto F> LRESULT CallMessage(CWnd* pWnd, WPARAM wParam, LPARAM lParam)
{
    using T = typename MemberClass<decltype(F)>::type;
    return (static_cast<T*>(pWnd)->*F)(wParam, lParam);
}

template <auto F> LRESULT CallNmhdr(CWnd* pWnd, WPARAM, LPARAM lParam)
{
    using T = typename MemberClass<decltype(F)>::type;
    LRESULT result = 0;
    (static_cast<T*>(pWnd)->*F)(reinterpret_cast<NMHDR*>(lParam), &result);
    return result;
}

template <auto F> LRESULT CallNmhdrRange(CWnd* pWnd, WPARAM, LPARAM lParam)
{
    using T = typename MemberClass<decltype(F)>::type;
    LRESULT result = 0;
    NMHDR* pHdr = reinterpret_cast<NMHDR*>(lParam);
    (static_cast<T*>(pWnd)->*F)(static_cast<UINT>(pHdr->idFrom), pHdr, &result);
    return result;
}

// A WM_COMMAND notification (EN_CHANGE, BN_CLICKED, ...) from the controls nFirstID..nLastID
// to a handler void T::F().
template <auto F> constexpr MessageMapEntry OnNotify(UINT nCode, UINT nID, UINT nLastID = 0)
{
    return MessageMapEntry{WM_COMMAND, nCode, nID, nLastID ? nLastID : nID, &CallNotify<F>};
}

// A WM_NOTIFY notification from the controls nID..nLastID to void T::F(NMHDR*, LRESULT*);
// what the handler puts in *pResult is what SendMessage returns to the control.
template <auto F> constexpr MessageMapEntry OnNotifyMessage(UINT nCode, UINT nID, UINT nLastID = 0)
{
    return MessageMapEntry{WM_NOTIFY, nCode, nID, nLastID ? nLastID : nID, &CallNmhdr<F>};
}

// The same for a range, to void T::F(UINT nID, NMHDR*, LRESULT*).
template <auto F> constexpr MessageMapEntry OnNotifyRange(UINT nCode, UINT nID, UINT nLastID)
{
    return MessageMapEntry{WM_NOTIFY, nCode, nID, nLastID, &CallNmhdrRange<F>};
}

// In a control's own table: a WM_COMMAND notification of its own, reflected back to it by
// its parent, to void T::F(). The parent does not see a notification its control took.
template <auto F> constexpr MessageMapEntry OnControlReflect(UINT nCode)
{
    return MessageMapEntry{OCM_COMMAND, nCode, 0, 0xFFFFFFFFu, &CallNotify<F>};
}

// In a control's own table: a WM_NOTIFY of its own, reflected back, to
// void T::F(NMHDR*, LRESULT*).
template <auto F> constexpr MessageMapEntry OnNotifyReflect(UINT nCode)
{
    return MessageMapEntry{OCM_NOTIFY, nCode, 0, 0xFFFFFFFFu, &CallNmhdr<F>};
}

// Any message to a handler LRESULT T::F(WPARAM, LPARAM); OCM_DRAWITEM and the other
// reflected messages too.
template <auto F> constexpr MessageMapEntry OnMessage(UINT nMessage)
{
    return MessageMapEntry{nMessage, 0, 0, 0, &CallMessage<F>};
}

} // namespace vrk::ui

class VRK07_API CWnd : public CObject
{
    DECLARE_DYNCREATE(CWnd)

public:
    HWND m_hWnd;

    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Stand-ins for the z-order places of SetWindowPos (their m_hWnd is HWND_TOP, ...).
    static const CWnd wndTop;
    static const CWnd wndBottom;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The object attached to a window; null for a handle that names no window.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Attach takes a window that no object receives the messages of; SubclassWindow takes
    // one from the object that has it (which is left without a window). Detach lets go.
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // ---- creation and destruction
    // lpszClassName may be null (a plain window that receives double-clicks), a name from
    // AfxRegisterWndClass or one of the built-in control classes.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                  LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PostNcDestroy();

    // ---- relations
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetDlgItem(int nID) const;
    void GetDlgItem(int nID, HWND* phWnd) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
    BOOL IsChild(const CWnd* pWnd) const;

    // ---- text
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    // ---- geometry
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void CenterWindow(CWnd* pAlternateOwner = nullptr);

    // ---- state
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    // ---- focus, capture, activation
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();

    // ---- painting
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void UpdateWindow();
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    // The update region: what is invalid, as a region (two invalid rectangles far apart stay
    // two rectangles; BeginPaint draws only inside it).
    int GetUpdateRgn(CRgn* pRgn, BOOL bErase = FALSE);
    void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
    void ValidateRgn(CRgn* pRgn);
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // While off (WM_SETREDRAW FALSE), repaint requests are dropped; switching it on again
    // repaints nothing by itself, as classic: the host invalidates.
    void SetRedraw(BOOL bRedraw = TRUE);
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr,
                      LPCRECT lpClipRect = nullptr);
    CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
    void EndPaint(LPPAINTSTRUCT lpPaint);
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);
    // Renders the window as it is shown (brought up to date first: pending paints run) into
    // pDC at (0, 0): the whole window, or the client area with PW_CLIENTONLY. With a memory
    // context on a CBitmap (CDC::CreateImageDC) this captures the window to an image or PNG
    // (CDC::SaveImage). FALSE when the window is not shown or nothing could be copied.
    BOOL PrintWindow(CDC* pDC, UINT nFlags = 0);

    // ---- scroll bars of the window (nBar SB_HORZ or SB_VERT)
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
    int GetScrollLimit(int nBar);
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = ESB_ENABLE_BOTH);
    void EnableScrollBarCtrl(int nBar, BOOL bEnable = TRUE);
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const;

    // ---- messages
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE);
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = 0);
    static const MSG* GetCurrentMessage();

    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // PreTranslateMessage from pMsg's window up its parents, ending with hWndStop (or the
    // top-level window); TRUE as soon as one takes the message. What a message loop runs.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual const vrk::ui::MessageMap* GetMessageMap() const;

    // ---- reflection: a parent hands a control's notification (WM_COMMAND, WM_NOTIFY, the
    // owner-draw messages, a scroll bar's WM_HSCROLL/WM_VSCROLL) to the control first, which
    // may take it; only what the control leaves reaches the parent's handlers.
    // The control's side: the default looks for OCM_... entries in the control's tables.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The parent's side: offers the message being handled to the child's OnChildNotify.
    static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
    // Offers a message of the parent's to hWndChild's OnChildNotify.
    static BOOL ReflectMessage(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT* pResult = nullptr);

    // ---- dialog navigation among the children of this window
    // The next (or previous) control with WS_TABSTOP after pWndCtl, wrapping around; visible
    // and enabled ones only. Null pWndCtl starts at the ends.
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    // The next (or previous) control of pWndCtl's group (WS_GROUP starts a group).
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    // Tab, arrows, Enter and Escape of a dialog-like window, as IsDialogMessage.
    BOOL IsDialogMessage(LPMSG lpMsg);

    // ---- modal loops (message boxes, dialogs and property sheets run one)
    // Runs messages until EndModalLoop is called or the window is gone; returns the result.
    virtual int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // ---- message handlers
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual void OnDestroy();
    virtual void OnNcDestroy();
    virtual void OnClose();
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual void OnShowWindow(BOOL bShow, UINT nStatus);
    virtual void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    virtual void OnEnable(BOOL bEnable);
    virtual void OnPaint();
    virtual void OnNcPaint();
    virtual BOOL OnEraseBkgnd(CDC* pDC);
    virtual void OnSetFocus(CWnd* pOldWnd);
    virtual void OnKillFocus(CWnd* pNewWnd);
    virtual void OnCaptureChanged(CWnd* pWnd);
    virtual void OnCancelMode();
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonUp(UINT nFlags, CPoint point);
    virtual void OnRButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnMButtonDown(UINT nFlags, CPoint point);
    virtual void OnMButtonUp(UINT nFlags, CPoint point);
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual UINT OnGetDlgCode();
    // Owner drawing: the defaults reflect to the control named in the record.
    virtual void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDeleteItemStruct);
    // WM_CTLCOLOR* from a child control (or WM_CTLCOLORDLG from this dialog) about to paint:
    // the brush for its background, colours set on pDC. The default offers the message to
    // the control (=WM_CTLCOLOR reflection), then answers the classic colours (in
    // WndDialog.cpp).
    virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    LRESULT Default();

    // ---- dialog data and dialog items (with the dialogs, in WndDialog.cpp)
    // Runs DoDataExchange in one direction; FALSE when a field did not validate (the user
    // was told, the focus is on it) or the exchange names a missing control.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // ---- the window's menu bar (frames draw it; with the menus, in Menu.cpp)
    BOOL SetMenu(CMenu* pMenu);
    CMenu* GetMenu() const;
    void DrawMenuBar();

protected:
    // The modal loop found its queue empty with no input able to come (a headless screen with
    // nothing scripted). The default ends the loop with IDCANCEL.
    virtual void OnModalNoInput();

private:
    explicit CWnd(HWND hWndPlace); // for wndTop and wndBottom
};

// A window class name with the given class style, for Create/CreateEx. The cursor, brush and
// icon of the classic call are accepted and ignored: windows erase with the window colour.
VRK07_API LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                                      HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);

// The application's main window: closing it ends the message loop (WM_QUIT).
VRK07_API CWnd* AfxGetMainWnd();
VRK07_API void AfxSetMainWnd(CWnd* pWnd);
