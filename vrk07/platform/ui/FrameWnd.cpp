/*
 * Gives a frame window its title, creation, activation and end of life. operator new notes the
 * block it hands out, the constructor checks whether the new object lies in it, and PostNcDestroy
 * deletes the frame only if it does.
 */
#include <vrk07/platform/ui/FrameWnd.h>

#include <vrk07/platform/ui/detail/ControlCreate.h>

#include <vrk07/platform/ui/Menu.h>

#include <vrk07/platform/ui/detail/WindowManager.h>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

// The block operator new handed out last, for the constructor to recognise its own object.
struct Allocation
{
    const char* begin = nullptr;
    size_t size = 0;
};
// Kept per thread, so frames made on two threads at once do not mix up their blocks.
thread_local Allocation g_last;

} // namespace

void* CFrameWnd::operator new(size_t nSize)
{
    void* p = ::operator new(nSize);
    g_last = Allocation{static_cast<const char*>(p), nSize};
    return p;
}

void CFrameWnd::operator delete(void* p)
{
    ::operator delete(p);
}

CFrameWnd::CFrameWnd()
{
    const char* self = reinterpret_cast<const char*>(this);
    // A range test, not equality: the frame may be a base part that starts further inside a larger
    // derived object.
    m_bAutoDelete = g_last.begin && self >= g_last.begin && self < g_last.begin + g_last.size;
    // Forgotten at once, so a later frame made without new is not compared with an old block.
    g_last = Allocation{};
}

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                       const RECT& rect, CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle,
                       CCreateContext* pContext)
{
    (void)lpszMenuName;
    (void)pContext;
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
    if (rect.left != CW_USEDEFAULT) {
        // rectDefault's width would overflow: for it the system picks place and size.
        x = rect.left;
        y = rect.top;
        cx = static_cast<int>(static_cast<LONGLONG>(rect.right) - rect.left);
        cy = static_cast<int>(static_cast<LONGLONG>(rect.bottom) - rect.top);
    }
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy,
                    pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, nullptr, nullptr);
}

void CFrameWnd::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : "";
    if (m_hWnd)
        SetWindowText(m_strTitle);
}

CString CFrameWnd::GetTitle() const
{
    return m_strTitle;
}

// -1 stands for SW_SHOW; a child frame is shown but not activated.
void CFrameWnd::ActivateFrame(int nCmdShow)
{
    ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
    if (!(GetStyle() & WS_CHILD))
        SetActiveWindow();
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    return vrk::ui::DefaultClass(cs, "AfxFrameOrView");
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // The frame's accelerators and its menu bar's keyboard come first.
    if (vrk::ui::FramePreTranslate(this, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

// The object may be gone on return, so an override must not touch its members after calling this.
void CFrameWnd::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

void CFrameWnd::OnClose()
{
    // Destroying the main window posts WM_QUIT (the window manager does it).
    DestroyWindow();
}
