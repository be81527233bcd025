// The window tree: the records that HWNDs name, their parent/child and owner links, the
// z-order of the top-level windows, window geometry and the window classes.
//
// Handles are never reused, so a stale HWND names no window and every call on it fails
// quietly.
#pragma once

#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/gdi/detail/Region.h>
#include <vrk07/platform/ui/Msg.h>
#include <vrk07/platform/ui/ScrollBarModel.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CWnd;

namespace vrk::gdi {
class ImageSurface;
}

namespace vrk::ui {

// Deletes an object that a window owns (a control made by class name).
struct OwnedWndDeleter
{
    void operator()(CWnd* pWnd) const;
};

struct WindowRecord
{
    HWND hwnd = nullptr;
    HWND parent = nullptr;      // child windows: the parent
    HWND owner = nullptr;       // top-level windows: the owner (may be null)
    std::vector<HWND> children; // z-order, topmost first (creation order)
    CWnd* wnd = nullptr;        // the object that receives the messages
    CRect rect;                 // children: in the parent's client coordinates; else screen
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    std::string text;
    std::string className;
    UINT classStyle = 0;
    HBRUSH classBackground = nullptr; // the class's hbrBackground (see WindowClass)
    HFONT font = nullptr;
    ScrollBarState bars[2];   // SB_HORZ, SB_VERT
    int menuBarHeight = 0;    // the menu bar's strip above the client area (0: no menu)
    vrk::gdi::Region invalid; // update region in client coordinates (empty: valid)
    bool eraseNeeded = false;
    bool frameDirty = false; // border and scroll bars must be drawn again
    bool created = false;    // WM_CREATE has returned
    bool destroying = false;
    bool painting = false;    // inside BeginPaint .. EndPaint
    int paintSerial = 0;      // counts validations, so a WM_PAINT left unvalidated is noticed
    HWND lastFocus = nullptr; // top-level windows: the focus to give back on activation
    std::shared_ptr<vrk::gdi::ImageSurface> backing; // top-level windows: the pixels
    bool presentPending = false;
    bool noRedraw = false; // WM_SETREDRAW FALSE: invalidations are dropped
    // The object the window system made for the window (ControlClassRegistry), deleted
    // with the window.
    std::unique_ptr<CWnd, OwnedWndDeleter> ownedObject;

    bool IsTopLevel() const { return (style & WS_CHILD) == 0; }
};

// Whether the window is a scroll bar control (class "SCROLLBAR"): its state is bars[SB_HORZ],
// whatever its direction, and the SB_CTL functions reach it.
bool IsScrollBarControl(const WindowRecord& r);

// A window class: its class style and background brush. The brush is a real brush or, as
// classic, a system colour index plus one ((HBRUSH)(COLOR_BTNFACE + 1)); a class without one
// erases in the window colour.
struct WindowClass
{
    UINT style = CS_DBLCLKS;
    HBRUSH background = nullptr;
};

class WindowTree
{
public:
    WindowTree();

    // ---- records
    WindowRecord* Find(HWND hWnd) const;
    WindowRecord* FindLive(HWND hWnd) const; // null also while the window is being destroyed
    HWND TopLevelOf(HWND hWnd) const;
    bool IsAncestor(HWND hAncestor, HWND hWnd) const; // true also when both are the same
    // The top-level windows, topmost first.
    const std::vector<HWND>& TopLevels() const { return m_topLevels; }
    size_t Count() const { return m_records.size(); }

    // Gives the record a handle and links it under its parent (on top of its siblings) or
    // on top of the top-level windows.
    WindowRecord& Insert(std::unique_ptr<WindowRecord> record);
    // Unlinks and deletes the record; every other record forgets it as its last focus.
    void Erase(HWND hWnd);
    // Moves a top-level window to the top of the z-order.
    void BringToFront(HWND hWnd);

    // ---- geometry (client rectangles and frames are relative to the window's top-left)
    static int FrameThickness(const WindowRecord& r);
    CRect ClientRectInWindow(const WindowRecord& r) const;
    CRect ScrollBarRectInWindow(const WindowRecord& r, int nBar) const;
    // The menu bar's strip, inside the border and above the client area (empty: no menu).
    CRect MenuBarRectInWindow(const WindowRecord& r) const;
    POINT WindowOriginOnScreen(const WindowRecord& r) const;
    POINT ClientOriginOnScreen(const WindowRecord& r) const;
    // The WM_MOVE parameter: the client origin in the parent's client area (or the screen).
    LPARAM ClientOriginParam(const WindowRecord& r) const;
    // The client origin and the visible part of the client area (clipped by every ancestor),
    // both in the backing surface of the top-level window.
    POINT ClientOriginInBacking(const WindowRecord& r) const;
    CRect VisibleClientInBacking(const WindowRecord& r) const;
    CRect VisibleWindowInBacking(const WindowRecord& r) const;
    // Takes from meta (in the coordinates of a context whose origin is at origin in the
    // backing surface) the siblings above the window that it must not paint over: every
    // visible one when the window clips its siblings (WS_CLIPSIBLINGS), and the floating ones
    // (children with WS_EX_TOPMOST: drop-down lists, menus) always; the same for each of its
    // ancestors. True when anything was taken.
    bool ExcludeSiblingsAbove(const WindowRecord& r, POINT origin, vrk::gdi::Region& meta) const;
    bool IsShown(const WindowRecord& r) const; // visible with every ancestor

    // ---- window classes: AfxRegisterWndClass and the built-in ones
    std::string RegisterClass(UINT nClassStyle, HBRUSH hbrBackground = nullptr);
    WindowClass ClassOf(const char* lpszClassName) const;
    UINT ClassStyleOf(const char* lpszClassName) const { return ClassOf(lpszClassName).style; }

private:
    std::unordered_map<HWND, std::unique_ptr<WindowRecord>> m_records;
    std::vector<HWND> m_topLevels;
    UINT_PTR m_nextHandle = 0x1000;
    std::unordered_map<std::string, WindowClass> m_classes;
    int m_classSerial = 0;
};

} // namespace vrk::ui
