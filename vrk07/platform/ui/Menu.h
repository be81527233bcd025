// CMenu: menus and popup menus by handle (CreateMenu, CreatePopupMenu, AppendMenu with
// MF_STRING, MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED ...), their states, and
// TrackPopupMenu. A window's menu (CWnd::SetMenu) is drawn by us as a bar along the top of
// its client area; Alt or F10 and the '&' letters open it from the keyboard, the arrows move
// through it, Enter chooses and Escape leaves. Before a popup opens its owner gets
// WM_INITMENUPOPUP and, per item, the ON_UPDATE_COMMAND_UI handlers of its message map
// (CCmdUI); a chosen item sends WM_COMMAND with its identifier to the owner.
//
// Keyboard accelerators are a plain table (CreateAcceleratorTable, TranslateAccelerator); a
// frame given one with SetFrameAccelerators translates it before its window's keys.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Object.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/ui/Wnd.h>

constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_USECHECKBITMAPS = 0x0200;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_UNHILITE = 0x0000;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT MF_RIGHTJUSTIFY = 0x4000;
constexpr UINT MFT_RADIOCHECK = 0x0200;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL
{
    BYTE fVirt; // FVIRTKEY with FSHIFT, FCONTROL, FALT
    WORD key;   // a virtual key (or a character without FVIRTKEY)
    WORD cmd;
};
typedef ACCEL* LPACCEL;

class VRK07_API CMenu : public CObject
{
    DECLARE_DYNCREATE(CMenu)

public:
    HMENU m_hMenu;

    CMenu();
    // Destroys the menu it holds (and its submenus), as classic.
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    BOOL Attach(HMENU hMenu);
    HMENU Detach();
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }
    // A permanent or temporary object for the handle (null for none).
    static CMenu* FromHandle(HMENU hMenu);

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0,
                    LPCTSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0,
                    LPCTSTR lpszNewItem = nullptr);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    CMenu* GetSubMenu(int nPos) const;
    // Shows the popup at the screen point and runs its loop; the chosen item's WM_COMMAND goes
    // to pWnd, or with TPM_RETURNCMD its identifier is returned (0: nothing chosen).
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
};

// The target of ON_UPDATE_COMMAND_UI handlers: one item of a menu about to be shown.
class VRK07_API CCmdUI
{
public:
    CCmdUI();
    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }
    // Asks pTarget's message map; FALSE when no handler took the item.
    BOOL DoUpdate(CWnd* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID;
    UINT m_nIndex;
    CMenu* m_pMenu;
    CMenu* m_pSubMenu;
    CWnd* m_pOther;
    BOOL m_bEnableChanged;
    BOOL m_bContinueRouting;
    UINT m_nIndexMax;
};

VRK07_API HACCEL CreateAcceleratorTable(LPACCEL paccel, int cAccel);
VRK07_API BOOL DestroyAcceleratorTable(HACCEL hAccel);
// A key-down matching the table becomes WM_COMMAND (high word 1) to hWnd; TRUE when it did.
VRK07_API int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);
// Draws the window's menu bar again (it lies in the window's non-client area).
VRK07_API BOOL DrawMenuBar(HWND hWnd);
// An item of the window's menu bar on the screen.
VRK07_API BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem);

namespace vrk::ui {
// The accelerators a frame translates before its windows see the keys (null: none).
VRK07_API void SetFrameAccelerators(CWnd* pFrame, HACCEL hAccel);
// What a frame runs before its windows see a message: its accelerators, then the keyboard of
// its menu bar. TRUE when the message was taken.
VRK07_API BOOL FramePreTranslate(CWnd* pFrame, MSG* pMsg);
// The open popup menu's window (null for none).
VRK07_API CWnd* OpenPopupMenuWindow();
} // namespace vrk::ui
