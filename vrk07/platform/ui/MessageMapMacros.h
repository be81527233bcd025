// The classic message-map spelling over the window system's message tables, so classic host
// classes compile as they stand:
//
//     class CMyDlg : public CDialog {
//         ...
//         afx_msg void OnClickedApply();
//         DECLARE_MESSAGE_MAP()
//     };
//     BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//         ON_BN_CLICKED(IDC_APPLY, OnClickedApply)
//         ON_WM_TIMER()
//     END_MESSAGE_MAP()
//
// Handlers are named without their class, as classic code names them. The table is built the
// first time it is asked for; it comes before the base class's table, which comes before the
// window's virtual On... handlers.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Object.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/Wnd.h>

// Declarations are enough because the macros only pass pointers to these classes, made with
// reinterpret_cast, which accepts an incomplete type. A handler that uses the object needs the
// full class.
class CCmdUI;
class CScrollBar;

#ifndef afx_msg
#define afx_msg
#endif

namespace vrk::ui {

// The table entry kind of ON_UPDATE_COMMAND_UI: no window message has this number.
inline constexpr UINT kUpdateCommandUI = 0x10363;

// Both halves are signed, which matters left of or above the origin: 0x0005FFFF gives the point
// (-1, 5), not (65535, 5).
inline CPoint PointOfParam(LPARAM l)
{
    return CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l));
}

} // namespace vrk::ui

// A unique message number for the name, the same for every caller (0xC000 and above).
VRK07_API UINT RegisterWindowMessage(LPCTSTR lpString);

// Leaves the class in its protected section, so members declared after it need their own access
// keyword. The function is declared without override, hence the warning switches around it.
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    VRK07_OVERRIDE_WARNINGS_OFF                                                                    \
    virtual const ::vrk::ui::MessageMap* GetMessageMap() const;                                    \
    VRK07_OVERRIDE_WARNINGS_ON

// Opens GetMessageMap and a static table in it; the entry macros that follow each add one or more
// braced entries ending in a comma, and END_MESSAGE_MAP must close both. ThisClass is the type the
// entries cast the window to, so theClass must be the class that declares the handlers. Since the
// entries' lambdas are written inside a member function, they may call protected and private
// handlers. ThisClass goes unused in an empty map, hence the attribute.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const ::vrk::ui::MessageMap* theClass::GetMessageMap() const                                   \
    {                                                                                              \
        [[maybe_unused]] typedef theClass ThisClass;                                               \
        typedef baseClass TheBaseClass;                                                            \
        static const ::vrk::ui::MessageMapEntry _messageEntries[] = {

// Ends the table with an all-zero entry that has no function, and leaves it out of the count:
// three handlers make four entries and a count of 3, and an empty map counts 0. The base table is
// fetched with a qualified call, which is not virtual; a virtual call would come back to this same
// function. Both statics are set up on the first call and shared by all objects of the class.
#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        0, 0, 0, 0, nullptr                                                                        \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static const ::vrk::ui::MessageMap messageMap = {                                              \
        this->TheBaseClass::GetMessageMap(), _messageEntries,                                      \
        static_cast<int>(sizeof(_messageEntries) / sizeof(_messageEntries[0])) - 1};               \
    return &messageMap;                                                                            \
    }

// ---- a handler that gets nothing, or the message's parameters
#define VRK07_MSG_VOID(msg, call)                                                                  \
    {msg, 0, 0, 0, [](CWnd* w, WPARAM wParam, LPARAM lParam) -> LRESULT {                          \
         (void)wParam;                                                                             \
         (void)lParam;                                                                             \
         static_cast<ThisClass*>(w)->call;                                                         \
         return 0;                                                                                 \
     }},
// For handlers whose return value is the message's answer. The call text is pasted into the
// lambda, so it may use wParam and lParam by name; the void casts keep quiet a call that uses
// neither. The handler's result must convert to LRESULT with static_cast.
#define VRK07_MSG_RESULT(msg, call)                                                                \
    {msg, 0, 0, 0, [](CWnd* w, WPARAM wParam, LPARAM lParam) -> LRESULT {                          \
         (void)wParam;                                                                             \
         (void)lParam;                                                                             \
         return static_cast<LRESULT>(static_cast<ThisClass*>(w)->call);                            \
     }},

// ---- commands and control notifications (WM_COMMAND)
#define ON_COMMAND(id, memberFxn)                                                                  \
    {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id),                                  \
     [](CWnd* w, WPARAM, LPARAM) -> LRESULT {                                                      \
         static_cast<ThisClass*>(w)->memberFxn();                                                  \
         return 0;                                                                                 \
     }},
// The entry carries the first and the last identifier, where ON_COMMAND puts the same one in both
// places. The handler gets the identifier from the low word of wParam, so one function can tell
// the commands apart.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                    \
    {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(idLast),                              \
     [](CWnd* w, WPARAM wParam, LPARAM) -> LRESULT {                                               \
         static_cast<ThisClass*>(w)->memberFxn(static_cast<UINT>(LOWORD(wParam)));                 \
         return 0;                                                                                 \
     }},
// lParam carries the CCmdUI that stands for the item. The handler answers by calling its methods,
// such as Enable or SetCheck, and not through a return value. The entry's message number, 0x10363,
// lies above the 16-bit range of window messages.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                        \
    {::vrk::ui::kUpdateCommandUI, 0, static_cast<UINT>(id), static_cast<UINT>(id),                 \
     [](CWnd* w, WPARAM, LPARAM lParam) -> LRESULT {                                               \
         static_cast<ThisClass*>(w)->memberFxn(reinterpret_cast<CCmdUI*>(lParam));                 \
         return 0;                                                                                 \
     }},
// Unlike ON_COMMAND_RANGE this passes no separate identifier; the handler reads m_nID from the
// CCmdUI to see which item it is asked about.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                          \
    {::vrk::ui::kUpdateCommandUI, 0, static_cast<UINT>(id), static_cast<UINT>(idLast),             \
     [](CWnd* w, WPARAM, LPARAM lParam) -> LRESULT {                                               \
         static_cast<ThisClass*>(w)->memberFxn(reinterpret_cast<CCmdUI*>(lParam));                 \
         return 0;                                                                                 \
     }},
// The notification code travels in the high word of wParam, so it is cut to 16 bits here: a code
// of -1 is stored as 0xFFFF and not as 0xFFFFFFFF. The handler gets no arguments.
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                     \
    {WM_COMMAND, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), static_cast<UINT>(id),         \
     static_cast<UINT>(id), [](CWnd* w, WPARAM, LPARAM) -> LRESULT {                               \
         static_cast<ThisClass*>(w)->memberFxn();                                                  \
         return 0;                                                                                 \
     }},
// As ON_CONTROL for a run of controls that share a handler; the low word of wParam tells it which
// control sent the notification.
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                       \
    {WM_COMMAND, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), static_cast<UINT>(id),         \
     static_cast<UINT>(idLast), [](CWnd* w, WPARAM wParam, LPARAM) -> LRESULT {                    \
         static_cast<ThisClass*>(w)->memberFxn(static_cast<UINT>(LOWORD(wParam)));                 \
         return 0;                                                                                 \
     }},

// BN_CLICKED is 0, so this makes an entry with the same message, code and identifiers as
// ON_COMMAND for that id. Mapping one id with both gives two entries for the same event.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
// The edit-control forms differ only in the code they store. The handler receives neither the
// control nor its text and has to fetch them itself.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
// Codes are numbered separately for each kind of control: CBN_SELCHANGE and LBN_SELCHANGE are both
// 1 in Win32. The identifier is what keeps a combo box and a list box apart, so it must be unique
// within the parent.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
// The list-box forms also go through ON_CONTROL, so the same handler signature, void with no
// arguments, fits them.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// STN_CLICKED is 0 like BN_CLICKED, so a static control's click looks the same in the table as a
// button's.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)

// ---- WM_NOTIFY: void memberFxn(NMHDR* pNotifyStruct, LRESULT* pResult)
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                      \
    {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id),      \
     [](CWnd* w, WPARAM, LPARAM lParam) -> LRESULT {                                               \
         LRESULT result = 0;                                                                       \
         static_cast<ThisClass*>(w)->memberFxn(reinterpret_cast<NMHDR*>(lParam), &result);         \
         return result;                                                                            \
     }},
// The handler takes the control's identifier, from wParam, ahead of the two ON_NOTIFY arguments.
// The result starts at 0, so a handler that does not write to it answers 0. The code keeps its
// full 32 bits, unlike in ON_CONTROL: a negative one such as NM_CLICK, -2, is stored as
// 0xFFFFFFFE, the form it has in NMHDR.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                        \
    {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(idLast),  \
     [](CWnd* w, WPARAM wParam, LPARAM lParam) -> LRESULT {                                        \
         LRESULT result = 0;                                                                       \
         static_cast<ThisClass*>(w)->memberFxn(static_cast<UINT>(wParam),                          \
                                               reinterpret_cast<NMHDR*>(lParam), &result);         \
         return result;                                                                            \
     }},

// ---- any message: LRESULT memberFxn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn)                                                             \
    {static_cast<UINT>(message), 0, 0, 0, [](CWnd* w, WPARAM wParam, LPARAM lParam) -> LRESULT {   \
         return static_cast<ThisClass*>(w)->memberFxn(wParam, lParam);                             \
     }},
// The variable's value is copied into the static table when the table is first built. It must
// already hold the number from RegisterWindowMessage by then; a later change to it does not reach
// the table.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) ON_MESSAGE(nMessageVariable, memberFxn)

// ---- the window messages, cracked as the virtual handlers take them
#define ON_WM_CREATE()                                                                             \
    VRK07_MSG_RESULT(WM_CREATE, OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)))
// This and the next two entries answer 0 whatever the handler does, since it returns nothing.
#define ON_WM_DESTROY() VRK07_MSG_VOID(WM_DESTROY, OnDestroy())
#define ON_WM_NCDESTROY() VRK07_MSG_VOID(WM_NCDESTROY, OnNcDestroy())
#define ON_WM_CLOSE() VRK07_MSG_VOID(WM_CLOSE, OnClose())
// Width and height are taken as unsigned words, since a size is not negative; ON_WM_MOVE below
// needs signed ones.
#define ON_WM_SIZE()                                                                               \
    VRK07_MSG_VOID(WM_SIZE, OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
// The casts to short keep positions left of or above the origin: a low word of 0xFFF6 becomes -10
// and not 65526.
#define ON_WM_MOVE()                                                                               \
    VRK07_MSG_VOID(WM_MOVE,                                                                        \
                   OnMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))))
// wParam tells whether the window is being shown or hidden, and lParam carries the reason.
#define ON_WM_SHOWWINDOW()                                                                         \
    VRK07_MSG_VOID(WM_SHOWWINDOW,                                                                  \
                   OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)))
// wParam is split: the low word is the activation state, the high word is nonzero for a minimized
// window. lParam is the handle of the other window involved.
#define ON_WM_ACTIVATE()                                                                           \
    VRK07_MSG_VOID(WM_ACTIVATE,                                                                    \
                   OnActivate(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),    \
                              HIWORD(wParam) != 0))
#define ON_WM_ENABLE() VRK07_MSG_VOID(WM_ENABLE, OnEnable(static_cast<BOOL>(wParam)))
// The handler gets no DC, so it has to begin and end the painting itself.
#define ON_WM_PAINT() VRK07_MSG_VOID(WM_PAINT, OnPaint())
#define ON_WM_NCPAINT() VRK07_MSG_VOID(WM_NCPAINT, OnNcPaint())
// The handler's own answer is returned, because a nonzero one means that the background has been
// erased. The DC comes from the message and belongs to its sender, so the handler must not delete
// it.
#define ON_WM_ERASEBKGND()                                                                         \
    VRK07_MSG_RESULT(WM_ERASEBKGND, OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam))))
// The argument is the window that loses the focus.
#define ON_WM_SETFOCUS()                                                                           \
    VRK07_MSG_VOID(WM_SETFOCUS, OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
// The argument is the window that receives the focus, the opposite of ON_WM_SETFOCUS.
#define ON_WM_KILLFOCUS()                                                                          \
    VRK07_MSG_VOID(WM_KILLFOCUS, OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
// The window that takes the capture is in lParam here, where the focus messages use wParam.
#define ON_WM_CAPTURECHANGED()                                                                     \
    VRK07_MSG_VOID(WM_CAPTURECHANGED,                                                              \
                   OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))))
#define ON_WM_CANCELMODE() VRK07_MSG_VOID(WM_CANCELMODE, OnCancelMode())
// Takes only the handler's name and supplies the arguments: the key and button flags, then the
// point. The point is signed, so a drag that goes past the left or top edge under capture gives
// negative coordinates.
#define VRK07_MOUSE(msg, fn)                                                                       \
    VRK07_MSG_VOID(msg, fn(static_cast<UINT>(wParam), ::vrk::ui::PointOfParam(lParam)))
#define ON_WM_MOUSEMOVE() VRK07_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() VRK07_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() VRK07_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() VRK07_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() VRK07_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() VRK07_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() VRK07_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() VRK07_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() VRK07_MOUSE(WM_MBUTTONUP, OnMButtonUp)
// Cannot use VRK07_MOUSE: wParam holds the flags in its low word and the distance in its high
// word, and the handler returns a result. The distance is signed, so 0xFF88 is -120, one notch
// towards the user.
#define ON_WM_MOUSEWHEEL()                                                                         \
    VRK07_MSG_RESULT(WM_MOUSEWHEEL,                                                                \
                     OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)),              \
                                  ::vrk::ui::PointOfParam(lParam)))
// Supplies the arguments of a key handler: the key from wParam, the repeat count from the low word
// of lParam and the flags from its high word.
#define VRK07_KEY(msg, fn)                                                                         \
    VRK07_MSG_VOID(msg, fn(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_KEYDOWN() VRK07_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() VRK07_KEY(WM_KEYUP, OnKeyUp)
// wParam is a character code here, whereas the key-down and key-up entries pass a virtual key.
#define ON_WM_CHAR() VRK07_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() VRK07_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() VRK07_KEY(WM_SYSKEYUP, OnSysKeyUp)
// The low word of wParam is the scroll code and the high word the position, which therefore
// carries only 16 bits. The cast to CScrollBar does not adjust or check the pointer; it relies on
// the CWnd part lying at the start of the object, and the handler should expect null when a
// window's own scroll bar sent the message.
#define ON_WM_HSCROLL()                                                                            \
    VRK07_MSG_VOID(WM_HSCROLL, OnHScroll(LOWORD(wParam), HIWORD(wParam),                           \
                                         reinterpret_cast<CScrollBar*>(                            \
                                             CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))))
// Split in the same way as ON_WM_HSCROLL, with the same limits on position and pointer.
#define ON_WM_VSCROLL()                                                                            \
    VRK07_MSG_VOID(WM_VSCROLL, OnVScroll(LOWORD(wParam), HIWORD(wParam),                           \
                                         reinterpret_cast<CScrollBar*>(                            \
                                             CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))))
// The argument is the timer's identifier, which lets one handler serve several timers.
#define ON_WM_TIMER() VRK07_MSG_VOID(WM_TIMER, OnTimer(static_cast<UINT_PTR>(wParam)))
// The returned DLGC_ flags are the answer, so the handler's value must reach the sender.
#define ON_WM_GETDLGCODE() VRK07_MSG_RESULT(WM_GETDLGCODE, OnGetDlgCode())
// Every WM_CTLCOLOR* message to the one handler; the reflected form to the control's CtlColor.
#define VRK07_MSG_CTLCOLOR(msg)                                                                    \
    {msg, 0, 0, 0, [](CWnd* w, WPARAM wParam, LPARAM lParam) -> LRESULT {                          \
         return reinterpret_cast<LRESULT>(static_cast<ThisClass*>(w)->OnCtlColor(                  \
             CDC::FromHandle(reinterpret_cast<HDC>(wParam)),                                       \
             CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), (msg)-WM_CTLCOLORMSGBOX));          \
     }},
// Adds seven entries that lead to one OnCtlColor. Its last argument is the message's distance from
// WM_CTLCOLORMSGBOX, which equals the CTLCOLOR_ constant: WM_CTLCOLOREDIT is 0x133 - 0x132 = 1,
// CTLCOLOR_EDIT, and WM_CTLCOLORSTATIC gives 6. The brush returned by the handler becomes the
// result.
#define ON_WM_CTLCOLOR()                                                                           \
    VRK07_MSG_CTLCOLOR(WM_CTLCOLORMSGBOX)                                                          \
    VRK07_MSG_CTLCOLOR(WM_CTLCOLOREDIT)                                                            \
    VRK07_MSG_CTLCOLOR(WM_CTLCOLORLISTBOX)                                                         \
    VRK07_MSG_CTLCOLOR(WM_CTLCOLORBTN)                                                             \
    VRK07_MSG_CTLCOLOR(WM_CTLCOLORDLG)                                                             \
    VRK07_MSG_CTLCOLOR(WM_CTLCOLORSCROLLBAR)                                                       \
    VRK07_MSG_CTLCOLOR(WM_CTLCOLORSTATIC)
// Goes in the map of the control's own class, not of its parent. lParam is already the control
// type here and not a window handle, so CtlColor takes no window argument.
#define ON_WM_CTLCOLOR_REFLECT()                                                                   \
    {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0,                                                       \
     [](CWnd* w, WPARAM wParam, LPARAM lParam) -> LRESULT {                                        \
         return reinterpret_cast<LRESULT>(static_cast<ThisClass*>(w)->CtlColor(                    \
             CDC::FromHandle(reinterpret_cast<HDC>(wParam)), static_cast<UINT>(lParam)));          \
     }},
// Written out because the handler returns nothing while the message must be answered TRUE;
// VRK07_MSG_VOID would answer 0. wParam is the control's identifier.
#define ON_WM_DRAWITEM()                                                                           \
    {WM_DRAWITEM, 0, 0, 0, [](CWnd* w, WPARAM wParam, LPARAM lParam) -> LRESULT {                  \
         static_cast<ThisClass*>(w)->OnDrawItem(static_cast<int>(wParam),                          \
                                                reinterpret_cast<DRAWITEMSTRUCT*>(lParam));        \
         return TRUE;                                                                              \
     }},
// Answers TRUE as ON_WM_DRAWITEM does. The handler replies by filling in the structure that lParam
// points to, which the sender reads afterwards.
#define ON_WM_MEASUREITEM()                                                                        \
    {WM_MEASUREITEM, 0, 0, 0, [](CWnd* w, WPARAM wParam, LPARAM lParam) -> LRESULT {               \
         static_cast<ThisClass*>(w)->OnMeasureItem(static_cast<int>(wParam),                       \
                                                   reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));  \
         return TRUE;                                                                              \
     }},
// Unlike the other owner-draw entries this returns the handler's value, because the sort order of
// the two items is the answer.
#define ON_WM_COMPAREITEM()                                                                        \
    VRK07_MSG_RESULT(WM_COMPAREITEM, OnCompareItem(static_cast<int>(wParam),                       \
                                                   reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)))
// The structure describes the item going away; this is the handler's chance to free data it
// attached to that item.
#define ON_WM_DELETEITEM()                                                                         \
    {WM_DELETEITEM, 0, 0, 0, [](CWnd* w, WPARAM wParam, LPARAM lParam) -> LRESULT {                \
         static_cast<ThisClass*>(w)->OnDeleteItem(static_cast<int>(wParam),                        \
                                                  reinterpret_cast<DELETEITEMSTRUCT*>(lParam));    \
         return TRUE;                                                                              \
     }},
// A menu asked for from the keyboard comes with lParam -1 in Win32, which the signed halves turn
// into the point (-1, -1); a handler has to choose a position itself then.
#define ON_WM_CONTEXTMENU()                                                                        \
    VRK07_MSG_VOID(WM_CONTEXTMENU, OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), \
                                                 ::vrk::ui::PointOfParam(lParam)))
// Calls CMenu::FromHandle, so a source file that uses this entry needs the full CMenu class. The
// low word of lParam is the popup's position in its parent menu, and a nonzero high word marks the
// window menu.
#define ON_WM_INITMENUPOPUP()                                                                      \
    VRK07_MSG_VOID(WM_INITMENUPOPUP,                                                               \
                   OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)),             \
                                   LOWORD(lParam), HIWORD(lParam) != 0))
// lParam is handed over whole, since its meaning depends on the command in wParam.
#define ON_WM_SYSCOMMAND()                                                                         \
    VRK07_MSG_VOID(WM_SYSCOMMAND, OnSysCommand(static_cast<UINT>(wParam), lParam))
