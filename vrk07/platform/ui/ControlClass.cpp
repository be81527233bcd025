/*
 * Keeps one process-wide table of control classes and builds windows from it. The table is reached
 * through Table(), which fills in the built-in controls on its first call, so callers need no
 * set-up step. Creating a control looks up its factory, makes the object, creates the window and
 * only then hands ownership to the WindowManager.
 */
#include <vrk07/platform/ui/ControlClass.h>

#include <vrk07/platform/ui/detail/WindowManager.h>
#include <vrk07/platform/ui/Wnd.h>

#include <cctype>
#include <memory>

namespace vrk::ui {

namespace {

struct Entry
{
    std::string name;
    ControlFactory factory;
    UINT classStyle;
};

bool SameName(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    // Both names must end together: "Edit" against "EditBox" leaves the loop at i = 4 with 'B'
    // still unread, so they differ.
    return i == a.size() && !b[i];
}

std::vector<Entry>& Table()
{
    static std::vector<Entry> table;
    static bool builtIn = false;
    if (!builtIn) {
        builtIn = true; // set first: the built-in list registers through this table
        RegisterBuiltInControls();
    }
    return table;
}

// The result points into the vector, so use it before anything registers a new class: push_back
// may move the entries.
Entry* Lookup(const char* name)
{
    if (!name || !*name)
        return nullptr;
    for (Entry& e : Table())
        if (SameName(e.name, name))
            return &e;
    return nullptr;
}

} // namespace

void ControlClassRegistry::Register(const char* lpszClassName, ControlFactory factory,
                                    UINT nClassStyle)
{
    if (!lpszClassName || !*lpszClassName || !factory)
        return;
    // This lookup also loads the built-ins first, so a caller's own "Button" replaces the built-in
    // one even when registered before any other use. The entry keeps its first spelling.
    if (Entry* e = Lookup(lpszClassName)) {
        e->factory = factory;
        e->classStyle = nClassStyle;
        return;
    }
    Table().push_back(Entry{lpszClassName, factory, nClassStyle});
}

ControlFactory ControlClassRegistry::Find(const char* lpszClassName)
{
    Entry* e = Lookup(lpszClassName);
    return e ? e->factory : nullptr;
}

bool ControlClassRegistry::ClassStyle(const char* lpszClassName, UINT* pStyle)
{
    Entry* e = Lookup(lpszClassName);
    if (!e)
        return false;
    if (pStyle)
        *pStyle = e->classStyle;
    return true;
}

std::vector<std::string> ControlClassRegistry::Names()
{
    std::vector<std::string> names;
    for (const Entry& e : Table())
        names.push_back(e.name);
    return names;
}

CWnd* ControlClassRegistry::CreateControl(const char* lpszClassName, LPCTSTR lpszWindowName,
                                          DWORD dwStyle, const RECT& rect, HWND hWndParent,
                                          UINT nID, DWORD dwExStyle, LPVOID lpParam)
{
    ControlFactory factory = Find(lpszClassName);
    if (!factory)
        return nullptr;
    std::unique_ptr<CWnd> pWnd(factory());
    if (!pWnd)
        return nullptr;
    // For a child window the menu argument carries the control ID.
    HMENU menu =
        (dwStyle & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)) : nullptr;
    if (!pWnd->CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, hWndParent, menu, lpParam))
        return nullptr;
    // Taken before the move, which leaves pWnd empty; the handle and the return value both need
    // it.
    CWnd* p = pWnd.get();
    WindowManager::Get().AdoptObject(p->m_hWnd, std::move(pWnd));
    return p;
}

} // namespace vrk::ui
