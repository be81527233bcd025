// Window classes that make controls: a registry from a class name ("Button", "Edit",
// "ComboBox", "ListBox", "Static", "ScrollBar", "msctls_updown32", "SysTabControl32" and the
// library's own) to a factory of the CWnd subclass that gives the window its behaviour, so
// that a dialog template, ::CreateWindowEx or a host can create a control by class name.
//
// Names compare without regard to case, as classic class names do. The built-in controls
// are registered on first use of the registry, explicitly (no static initialisers: they
// would be lost when the library is linked statically); the list is in ControlClasses.cpp.
//
// A control made through the registry belongs to its window: the object is deleted when the
// window is destroyed (after WM_NCDESTROY), so its PostNcDestroy must not delete it. An
// object that later subclasses the window (SubclassDlgItem, DDX_Control) receives the
// messages from then on; the registry's object is still deleted with the window.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/ui/Msg.h>

#include <string>
#include <vector>

class CWnd;

namespace vrk::ui {

// A new, window-less object of the control's class.
using ControlFactory = CWnd* (*)();

template <class T> CWnd* MakeControl()
{
    return new T;
}

class VRK07_API ControlClassRegistry
{
public:
    // Registers a class, or replaces the factory and style of one of the same name.
    static void Register(const char* lpszClassName, ControlFactory factory,
                         UINT nClassStyle = CS_DBLCLKS);
    // The factory of a class, or null when the name is no control class.
    static ControlFactory Find(const char* lpszClassName);
    static bool IsRegistered(const char* lpszClassName) { return Find(lpszClassName) != nullptr; }
    // The class style of a registered class (CS_DBLCLKS, ...); false when not registered.
    static bool ClassStyle(const char* lpszClassName, UINT* pStyle);
    // Every registered name, in the spelling it was registered with.
    static std::vector<std::string> Names();

    // Creates a window of the class: a new object from the factory, which the window owns.
    // Returns the object, or null (unknown class, or the window could not be created; the
    // object is then deleted).
    static CWnd* CreateControl(const char* lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                               const RECT& rect, HWND hWndParent, UINT nID, DWORD dwExStyle = 0,
                               LPVOID lpParam = nullptr);
};

// The built-in controls' registrations (ControlClasses.cpp); run once, on first use.
VRK07_API void RegisterBuiltInControls();

} // namespace vrk::ui
